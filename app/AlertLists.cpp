// The main form's reads for the instant window: the inbox, the favourites' last logins, the
// four diary lists and the two community lists. One pending flag and one error text per
// kind; a request of a pending kind touches nothing the window handed over. A command fills
// the kind's record of the main form (app/ListRead.h); the handler hands it over to the
// window before calling it back, whatever the result.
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

struct KindTexts {
  const char* started;
  const char* succeeded;
  const char* failed;  // ends in a blank; the error text follows
};

constexpr KindTexts kInbox{"メッセージリストの読込みを開始しました。", "メッセージリストを取得しました。",
                           "メッセージリスト取得エラー "};
constexpr KindTexts kLastLogin{"お気に入りの読込みを開始しました。", "お気に入りを取得しました。",
                               "お気に入り取得エラー "};
constexpr KindTexts kMyDiaryList{"日記リストの読込みを開始しました。", "日記リストを取得しました。",
                                 "日記リスト取得エラー "};
constexpr KindTexts kCommentList{"最近の日記コメント一覧の読込みを開始しました。",
                                 "最近の日記コメント一覧を取得しました。", "最近の日記コメント一覧取得エラー "};
constexpr KindTexts kDiaryResList{"日記コメント記入履歴の読込みを開始しました。",
                                  "日記コメント記入履歴を取得しました。", "日記コメント記入履歴取得エラー "};
constexpr KindTexts kNewFriendDiaryList{"マイジュボ最新日記の読込みを開始しました。", "マイジュボ最新日記を取得しました。",
                                        "マイジュボ最新日記取得エラー "};
constexpr KindTexts kTopicBBSList{"トピック一覧の読込みを開始しました。", "トピック一覧を取得しました。",
                                  "トピック一覧取得エラー "};
constexpr KindTexts kTopicListForInfo{"コミュニティ最新書き込みの読込みを開始しました。",
                                      "コミュニティ最新書き込みを取得しました。",
                                      "コミュニティ最新書き込み取得エラー "};

// The result of the six diary and community kinds and the last logins: the console line,
// the window's call-back, a box for a login failure or the service's error page (which does not
// wait for the user); then the kind is no longer pending.
template <class CallBack>
void ReportListResult(int resultCode, const KindTexts& texts, const std::string& error, bool& pending,
                      CallBack callBack) {
  switch (static_cast<platform::WParam>(resultCode)) {
    case jubo::kResultSuccess:
      LogInfo(texts.succeeded);
      callBack(1);
      break;
    case jubo::kResultLoginFailed:
    case jubo::kResultServerError:
      LogWarn(texts.failed + error);
      callBack(-1);
      ShowResultErrorBox(static_cast<platform::WParam>(resultCode), error);
      break;
    case jubo::kResultFailed:
      LogWarn(texts.failed + error);
      callBack(-1);
      break;
    default:
      break;
  }
  pending = false;
}

// Queues a starter's command; its kind is pending until ReportListResult (or the inbox's
// handler) has run.
void QueueRead(TForm_Alert& form, std::unique_ptr<jubo::CCommand> command, bool& pending, const KindTexts& texts) {
  pending = true;
  form.PushCommand(std::move(command));
  form.WakeWorker();
  LogInfo(texts.started);
}

}  // namespace

// ---- Starters

bool TForm_Alert::StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) {
  if (inboxListPending) {
    if (Form_Info) Form_Info->OnInboxListRead(0);
    return false;
  }
  list.clear();
  inboxListError.clear();
  inboxListRead.Start(list, &hasNext);
  auto command = std::make_unique<jubo::CReadInboxMessageListCommand>(&inboxListRead.list, page, &inboxListRead.hasNext,
                                                                      Handle(), Account(), &inboxListError);
  QueueRead(*this, std::move(command), inboxListPending, kInbox);
  return true;
}

bool TForm_Alert::StartReadLastLoginTimes(int page, bool& hasNext) {
  if (lastLoginPending) {
    if (Form_Info) Form_Info->OnLastLoginListRead(0);
    return false;
  }
  if (!TempInfoContainer) return false;
  lastLoginError.clear();
  lastLoginRead.Start(TempInfoContainer->LastLoginTimes, &hasNext);
  auto command = std::make_unique<jubo::CReadLastLoginTimeCommand>(&lastLoginRead.list, Handle(), Account(),
                                                                   &lastLoginError, page, &lastLoginRead.hasNext);
  QueueRead(*this, std::move(command), lastLoginPending, kLastLogin);
  return true;
}

bool TForm_Alert::StartReadMyDiaryList(jubo::DiaryList& list, int page) {
  if (myDiaryListPending) return false;
  list = jubo::DiaryList{};
  myDiaryListError.clear();
  myDiaryListRead.Start(list);
  auto command = std::make_unique<jubo::CReadMyDiaryListCommand>(Handle(), Account(), &myDiaryListError,
                                                                 &myDiaryListRead.list, &page);
  QueueRead(*this, std::move(command), myDiaryListPending, kMyDiaryList);
  return true;
}

bool TForm_Alert::StartReadCommentList(std::vector<jubo::DiarySummary>& list) {
  if (commentListPending) return false;
  list.clear();
  commentListError.clear();
  commentListRead.Start(list);
  auto command =
      std::make_unique<jubo::CReadCommnetListCommand>(Handle(), Account(), &commentListError, &commentListRead.list);
  QueueRead(*this, std::move(command), commentListPending, kCommentList);
  return true;
}

bool TForm_Alert::StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) {
  if (diaryResListPending) return false;
  list.clear();
  diaryResListError.clear();
  diaryResListRead.Start(list);
  auto command =
      std::make_unique<jubo::CReadDiaryResListCommand>(Handle(), Account(), &diaryResListError, &diaryResListRead.list);
  QueueRead(*this, std::move(command), diaryResListPending, kDiaryResList);
  return true;
}

bool TForm_Alert::StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) {
  if (newFriendDiaryListPending) return false;
  list.clear();
  newFriendDiaryListError.clear();
  newFriendDiaryListRead.Start(list);
  auto command = std::make_unique<jubo::CReadNewJuboDiaryListCommand>(Handle(), Account(), &newFriendDiaryListError,
                                                                      &newFriendDiaryListRead.list);
  QueueRead(*this, std::move(command), newFriendDiaryListPending, kNewFriendDiaryList);
  return true;
}

bool TForm_Alert::StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) {
  if (topicBBSListPending) return false;
  list.clear();
  topicBBSListError.clear();
  topicBBSListRead.Start(list);
  auto command = std::make_unique<jubo::CReadTopicBBSListCommand>(Handle(), Account(), &topicBBSListError,
                                                                  &topicBBSListRead.list, communityId);
  QueueRead(*this, std::move(command), topicBBSListPending, kTopicBBSList);
  return true;
}

bool TForm_Alert::StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) {
  if (topicListForInfoPending) return false;
  list.clear();
  pageCell = page;
  topicListForInfoError.clear();
  topicListForInfoRead.Start(list, nullptr, &pageCell);
  auto command = std::make_unique<jubo::CReadTopicListForInfoCommand>(
      Handle(), Account(), &topicListForInfoError, &topicListForInfoRead.list, &topicListForInfoRead.page);
  QueueRead(*this, std::move(command), topicListForInfoPending, kTopicListForInfo);
  return true;
}

// ---- Results

void TForm_Alert::OnInboxMessageListRead(int resultCode) {
  inboxListPending = false;
  inboxListRead.HandOver();
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    LogInfo(kInbox.succeeded);
    if (Form_Info) Form_Info->OnInboxListRead(1);
  } else if (code == jubo::kResultLoginFailed || code == jubo::kResultServerError || code == jubo::kResultFailed) {
    if (Form_Info) Form_Info->OnInboxListRead(-1);
    LogWarn(kInbox.failed + inboxListError);
    platform::MessageBox(inboxListError, kLoginErrorTitle);
  }
}

void TForm_Alert::OnLastLoginTimesRead(int resultCode) {
  lastLoginRead.HandOver();
  ReportListResult(resultCode, kLastLogin, lastLoginError, lastLoginPending, [](int result) {
    if (Form_Info) Form_Info->OnLastLoginListRead(result);
  });
}

void TForm_Alert::OnMyDiaryListRead(int resultCode) {
  myDiaryListRead.HandOver();
  ReportListResult(resultCode, kMyDiaryList, myDiaryListError, myDiaryListPending, [](int result) {
    if (Form_Info) Form_Info->OnMyDiaryListRead(result);
  });
}

void TForm_Alert::OnCommentListRead(int resultCode) {
  commentListRead.HandOver();
  ReportListResult(resultCode, kCommentList, commentListError, commentListPending, [](int result) {
    if (Form_Info) Form_Info->OnCommentListRead(result);
  });
}

void TForm_Alert::OnDiaryResListRead(int resultCode) {
  diaryResListRead.HandOver();
  ReportListResult(resultCode, kDiaryResList, diaryResListError, diaryResListPending, [](int result) {
    if (Form_Info) Form_Info->OnDiaryResListRead(result);
  });
}

void TForm_Alert::OnNewFriendDiaryListRead(int resultCode) {
  newFriendDiaryListRead.HandOver();
  ReportListResult(resultCode, kNewFriendDiaryList, newFriendDiaryListError, newFriendDiaryListPending, [](int result) {
    if (Form_Info) Form_Info->OnNewFriendDiaryListRead(result);
  });
}

void TForm_Alert::OnTopicBBSListRead(int resultCode) {
  topicBBSListRead.HandOver();
  ReportListResult(resultCode, kTopicBBSList, topicBBSListError, topicBBSListPending, [](int result) {
    if (Form_Info) Form_Info->OnTopicBBSListRead(result);
  });
}

void TForm_Alert::OnTopicListForInfoRead(int resultCode) {
  topicListForInfoRead.HandOver();
  ReportListResult(resultCode, kTopicListForInfo, topicListForInfoError, topicListForInfoPending, [](int result) {
    if (Form_Info) Form_Info->OnTopicListForInfoRead(result);
  });
}
