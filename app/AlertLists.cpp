// The results of the reads for the instant window: the inbox, the favourites' last logins, the
// four diary lists and the two community lists (their starters: app/InstantReads.h). A command
// fills the kind's record (app/ListRead.h); the handler hands it over to the window before
// calling it back, whatever the result.
#include "app/AlertUnit.h"
#include "app/ResultErrorBox.h"
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/InfoUnit.h"

namespace {

// The instant window's call-back of a kind, when the window is there.
template <class CallBack>
auto InstantWindow(CallBack callBack) {
  return [callBack](int result) {
    if (Form_Info) (Form_Info->*callBack)(result);
  };
}

// The inbox's failure box: the login title for every failure.
void LoginTitleBox(platform::WParam /*resultCode*/, const std::string& error) {
  platform::MessageBox(error, kLoginErrorTitle);
}

}  // namespace

// ---- Results: each kind's record into the window's containers, then the shared report.

void TForm_Alert::OnInboxMessageListRead(int resultCode) {
  reads_.inboxList.End();  // before the window is called back: it may ask again at once
  reads_.inboxList.Result().HandOver();
  reads_.inboxList.Report(resultCode, InstantWindow(&TForm_Info::OnInboxListRead), LoginTitleBox);
}

void TForm_Alert::OnLastLoginTimesRead(int resultCode) {
  reads_.lastLogin.Result().HandOver();
  reads_.lastLogin.Report(resultCode, InstantWindow(&TForm_Info::OnLastLoginListRead));
}

void TForm_Alert::OnMyDiaryListRead(int resultCode) {
  reads_.myDiaryList.Result().HandOver();
  reads_.myDiaryList.Report(resultCode, InstantWindow(&TForm_Info::OnMyDiaryListRead));
}

void TForm_Alert::OnCommentListRead(int resultCode) {
  reads_.commentList.Result().HandOver();
  reads_.commentList.Report(resultCode, InstantWindow(&TForm_Info::OnCommentListRead));
}

void TForm_Alert::OnDiaryResListRead(int resultCode) {
  reads_.diaryResList.Result().HandOver();
  reads_.diaryResList.Report(resultCode, InstantWindow(&TForm_Info::OnDiaryResListRead));
}

void TForm_Alert::OnNewFriendDiaryListRead(int resultCode) {
  reads_.newFriendDiaryList.Result().HandOver();
  reads_.newFriendDiaryList.Report(resultCode, InstantWindow(&TForm_Info::OnNewFriendDiaryListRead));
}

void TForm_Alert::OnTopicBBSListRead(int resultCode) {
  reads_.topicBBSList.Result().HandOver();
  reads_.topicBBSList.Report(resultCode, InstantWindow(&TForm_Info::OnTopicBBSListRead));
}

void TForm_Alert::OnTopicListForInfoRead(int resultCode) {
  reads_.topicListForInfo.Result().HandOver();
  reads_.topicListForInfo.Report(resultCode, InstantWindow(&TForm_Info::OnTopicListForInfoRead));
}
