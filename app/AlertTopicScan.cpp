#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's community topic scan.
// Not built yet: each handler reports its message to the console meanwhile.

void TForm_Alert::OnTopicListRead(int resultCode) {
  ReportUnbuiltHandler("OnTopicListRead", jubo::kWmReadTopicListCommand, resultCode);
}

void TForm_Alert::OnNewTopicsFound(int resultCode) {
  ReportUnbuiltHandler("OnNewTopicsFound", jubo::kWmDiffTopicListCommand, resultCode);
}
