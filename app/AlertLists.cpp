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
#include "windows/InfoCommunityPage.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoUnit.h"

namespace {

// The call-back of a kind on its page of the instant window, when the window is there.
template <class Page>
auto InstantWindow(Page* TForm_Info::*page, void (Page::*callBack)(int result)) {
  return [page, callBack](int result) {
    if (Form_Info) (Form_Info->*page->*callBack)(result);
  };
}

// The inbox's failure box: the login title for every failure.
void LoginTitleBox(platform::WParam /*resultCode*/, const std::string& error) {
  platform::MessageBox(error, kLoginErrorTitle, platform::MessageBoxCause::Program);
}

}  // namespace

// ---- Results: each kind's record into the window's containers, then the shared report.

void TForm_Alert::OnInboxMessageListRead(int resultCode) {
  reads_.inboxList.End();  // before the window is called back: it may ask again at once
  reads_.inboxList.Result().HandOver();
  reads_.inboxList.Report(
      resultCode, InstantWindow(&TForm_Info::TabSheet_ReceiveMessages, &TInboxPage::OnInboxListRead), LoginTitleBox);
}

void TForm_Alert::OnLastLoginTimesRead(int resultCode) {
  reads_.lastLogin.Result().HandOver();
  reads_.lastLogin.Report(resultCode,
                          InstantWindow(&TForm_Info::TabSheet_LoginTime, &TLastLoginPage::OnLastLoginListRead));
}

void TForm_Alert::OnMyDiaryListRead(int resultCode) {
  reads_.myDiaryList.Result().HandOver();
  reads_.myDiaryList.Report(resultCode,
                            InstantWindow(&TForm_Info::TabSheet_DiaryDraft, &TDiaryPage::OnMyDiaryListRead));
}

void TForm_Alert::OnCommentListRead(int resultCode) {
  reads_.commentList.Result().HandOver();
  reads_.commentList.Report(resultCode,
                            InstantWindow(&TForm_Info::TabSheet_DiaryDraft, &TDiaryPage::OnCommentListRead));
}

void TForm_Alert::OnDiaryResListRead(int resultCode) {
  reads_.diaryResList.Result().HandOver();
  reads_.diaryResList.Report(resultCode,
                             InstantWindow(&TForm_Info::TabSheet_DiaryDraft, &TDiaryPage::OnDiaryResListRead));
}

void TForm_Alert::OnNewFriendDiaryListRead(int resultCode) {
  reads_.newFriendDiaryList.Result().HandOver();
  reads_.newFriendDiaryList.Report(
      resultCode, InstantWindow(&TForm_Info::TabSheet_DiaryDraft, &TDiaryPage::OnNewFriendDiaryListRead));
}

void TForm_Alert::OnTopicBBSListRead(int resultCode) {
  reads_.topicBBSList.Result().HandOver();
  reads_.topicBBSList.Report(resultCode,
                             InstantWindow(&TForm_Info::TabSheet_Community, &TCommunityPage::OnTopicBBSListRead));
}

void TForm_Alert::OnTopicListForInfoRead(int resultCode) {
  reads_.topicListForInfo.Result().HandOver();
  reads_.topicListForInfo.Report(
      resultCode, InstantWindow(&TForm_Info::TabSheet_Community, &TCommunityPage::OnTopicListForInfoRead));
}
