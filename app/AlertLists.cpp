#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's reads the windows ask for.
// Not built yet: each handler reports its message to the console meanwhile.

void TForm_Alert::OnInboxMessageListRead(int resultCode) {
  ReportUnbuiltHandler("OnInboxMessageListRead", jubo::kWmReadInboxMessageListCommand, resultCode);
}

void TForm_Alert::OnLastLoginTimesRead(int resultCode) {
  ReportUnbuiltHandler("OnLastLoginTimesRead", jubo::kWmReadLastLoginTimeCommand, resultCode);
}

void TForm_Alert::OnMyDiaryListRead(int resultCode) {
  ReportUnbuiltHandler("OnMyDiaryListRead", jubo::kWmReadMyDiaryListCommand, resultCode);
}

void TForm_Alert::OnCommentListRead(int resultCode) {
  ReportUnbuiltHandler("OnCommentListRead", jubo::kWmReadCommnetListCommand, resultCode);
}

void TForm_Alert::OnDiaryResListRead(int resultCode) {
  ReportUnbuiltHandler("OnDiaryResListRead", jubo::kWmReadDiaryResListCommand, resultCode);
}

void TForm_Alert::OnNewFriendDiaryListRead(int resultCode) {
  ReportUnbuiltHandler("OnNewFriendDiaryListRead", jubo::kWmReadNewJuboDiaryListCommand, resultCode);
}

void TForm_Alert::OnTopicBBSListRead(int resultCode) {
  ReportUnbuiltHandler("OnTopicBBSListRead", jubo::kWmReadTopicBBSListCommand, resultCode);
}

void TForm_Alert::OnTopicListForInfoRead(int resultCode) {
  ReportUnbuiltHandler("OnTopicListForInfoRead", jubo::kWmReadTopicListForInfoCommand, resultCode);
}
