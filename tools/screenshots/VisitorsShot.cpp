// Shows the instant window's visitor page ("足跡") with sample visits and saves what the
// screen shows of it as a PNG image: visitors-shot <file.png>. Run it on an X server (Xvfb).
#include "state/TempInfoContainerUnit.h"
#include "tools/screenshots/InstantShot.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"

namespace {

jubo::FootprintUser Visit(int month, int day, int hour, int minute, const wchar_t* name, int userId) {
  return jubo::FootprintUser{name, userId, 2009, month, day, hour, minute};
}

}  // namespace

int main(int argc, char** argv) {
  TTempInfoContainer visitors;  // the window reads the visits from the working state
  TempInfoContainer = &visitors;
  visitors.Footprints.totalAccesses = 12345;
  visitors.Footprints.visits = {
      Visit(12, 14, 15, 0, L"はなこ", 2001),
      Visit(12, 14, 9, 41, L"ジュボ太郎", 2002),
      Visit(12, 13, 23, 58, L"さくら", 2003),
      Visit(12, 13, 8, 5, L"とても長い名前のジュボ愛好会会長さん", 2004),
      Visit(12, 12, 20, 17, L"ゆき～", 2005),
      Visit(12, 11, 11, 11, L"たけし", 2006),
  };
  return shots::RunInstantWindowShot(argc, argv, "visitors-shot", [](TForm_Info& window) {
    window.PageControl_Center->SetActivePage(window.TabSheet_Footprint);
    window.TabSheet_Footprint->OnFootprintListRead(1);
  });
}
