// The main form's reads for the instant window: the inbox, the favourites' last logins, the
// four diary lists and the two community lists, one read each (app/CommandReads.h); a request
// of a pending kind touches nothing the window handed over. A command fills the kind's record
// (app/ListRead.h); the handler hands it over to the window before calling it back, whatever
// the result.
#include "app/AlertUnit.h"
#include "app/ResultErrorBox.h"
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadCommnetListCommand.h"
#include "service/commands/ReadDiaryResListCommand.h"
#include "service/commands/ReadInboxMessageListCommand.h"
#include "service/commands/ReadLastLoginTimeCommand.h"
#include "service/commands/ReadMyDiaryListCommand.h"
#include "service/commands/ReadNewJuboDiaryListCommand.h"
#include "service/commands/ReadTopicBBSListCommand.h"
#include "service/commands/ReadTopicListForInfoCommand.h"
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

// ---- Starters

bool TForm_Alert::StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) {
  CommandRead<ListRead<std::vector<jubo::MessageListItem>>>& read = reads_.inboxList;
  if (!read.Take()) {
    if (Form_Info) Form_Info->OnInboxListRead(0);
    return false;
  }
  list.clear();
  read.Result().Start(list, &hasNext);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadInboxMessageListCommand>(&record.list, page, &record.hasNext, Handle(),
                                                                Account(), &error);
  });
  return true;
}

bool TForm_Alert::StartReadLastLoginTimes(int page, bool& hasNext) {
  CommandRead<ListRead<std::vector<jubo::LastLoginTime>>>& read = reads_.lastLogin;
  if (read.Pending()) {
    if (Form_Info) Form_Info->OnLastLoginListRead(0);
    return false;
  }
  if (!TempInfoContainer || !read.Take()) return false;
  read.Result().Start(TempInfoContainer->LastLoginTimes, &hasNext);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadLastLoginTimeCommand>(&record.list, Handle(), Account(), &error, page,
                                                             &record.hasNext);
  });
  return true;
}

bool TForm_Alert::StartReadMyDiaryList(jubo::DiaryList& list, int page) {
  CommandRead<ListRead<jubo::DiaryList>>& read = reads_.myDiaryList;
  if (!read.Take()) return false;
  list = jubo::DiaryList{};
  read.Result().Start(list);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadMyDiaryListCommand>(Handle(), Account(), &error, &record.list, &page);
  });
  return true;
}

bool TForm_Alert::StartReadCommentList(std::vector<jubo::DiarySummary>& list) {
  CommandRead<ListRead<std::vector<jubo::DiarySummary>>>& read = reads_.commentList;
  if (!read.Take()) return false;
  list.clear();
  read.Result().Start(list);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadCommnetListCommand>(Handle(), Account(), &error, &record.list);
  });
  return true;
}

bool TForm_Alert::StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) {
  CommandRead<ListRead<std::vector<jubo::DiarySummary>>>& read = reads_.diaryResList;
  if (!read.Take()) return false;
  list.clear();
  read.Result().Start(list);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadDiaryResListCommand>(Handle(), Account(), &error, &record.list);
  });
  return true;
}

bool TForm_Alert::StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) {
  CommandRead<ListRead<std::vector<jubo::DiarySummary>>>& read = reads_.newFriendDiaryList;
  if (!read.Take()) return false;
  list.clear();
  read.Result().Start(list);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadNewJuboDiaryListCommand>(Handle(), Account(), &error, &record.list);
  });
  return true;
}

bool TForm_Alert::StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) {
  CommandRead<ListRead<std::vector<jubo::TopicSummary>>>& read = reads_.topicBBSList;
  if (!read.Take()) return false;
  list.clear();
  read.Result().Start(list);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadTopicBBSListCommand>(Handle(), Account(), &error, &record.list, communityId);
  });
  return true;
}

bool TForm_Alert::StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) {
  CommandRead<ListRead<std::vector<jubo::DetailTopic>>>& read = reads_.topicListForInfo;
  if (!read.Take()) return false;
  list.clear();
  pageCell = page;
  read.Result().Start(list, nullptr, &pageCell);
  read.Queue(*this, [&](auto& record, std::string& error) {
    return std::make_unique<jubo::CReadTopicListForInfoCommand>(Handle(), Account(), &error, &record.list,
                                                                &record.page);
  });
  return true;
}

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
