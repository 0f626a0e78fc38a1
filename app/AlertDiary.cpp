#include "app/AlertUnit.h"
#include "app/ConsoleUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's diary publishing.
// Not built yet: each handler and opener reports itself to the console meanwhile.

void TForm_Alert::OnDiaryPublished(int resultCode) {
  ReportUnbuiltHandler("OnDiaryPublished", jubo::kWmDiaryPublishCommand, resultCode);
}

void TForm_Alert::PM_WriteDiaryClick() { LogWarn("PM_WriteDiaryClick (not handled yet)"); }

void TForm_Alert::OpenDiaryPublisherWithText(int draftId) {
  LogWarn("OpenDiaryPublisherWithText " + std::to_string(draftId) + " (not handled yet)");
}
