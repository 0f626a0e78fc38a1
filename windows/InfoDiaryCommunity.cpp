#include "windows/InfoUnit.h"

#include "app/TempInfoContainerUnit.h"
#include "service/tables/DiaryDraftTable.h"

// The instant window's diary and community tabs. So far the draft index only; the grids come
// with the tabs' own work.

void TForm_Info::UpdateDiaryDraftGrid() {
  if (TempInfoContainer) jubo::DiaryDraftTable::ReadIndex(TempInfoContainer->DiaryDraftIndexes);
}
