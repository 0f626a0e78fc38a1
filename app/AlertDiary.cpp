#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's diary publishing.
// Not built yet: each handler reports its message to the console meanwhile.

void TForm_Alert::OnDiaryPublished(int resultCode) {
  ReportUnbuiltHandler("OnDiaryPublished", jubo::kWmDiaryPublishCommand, resultCode);
}
