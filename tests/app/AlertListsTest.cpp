// The main form's reads for the instant window: one command per pending kind, what a request
// of a pending kind leaves alone, and each kind's result (console line, call-back, box).
#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/Favourites.h"
#include "tools/standin/Messages.h"
#include "windows/InfoCommunityPage.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoUnit.h"
#include "windows/StringGrid.h"

namespace {

using platform::ShownMessageBox;

// Fixture for the instant window's reads: it starts the program with account settings and stops
// both of the main form's timers before each test.
class AlertListsTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteAccountSettings();
    StartProgram();
    // No check or visitor read of the timers' own may add its lines while a test pumps.
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }

  // Counts recorded requests whose path matches exactly.
  std::size_t RequestsTo(const std::string& path) const {
    std::size_t count = 0;
    for (const standin::Request& request : site.Requests()) count += request.path == path ? 1 : 0;
    return count;
  }
};

// What a refused request is handed: it must come back as it went in.
struct Spare {
  // Each container starts with exactly one default item, so a refused request that emptied or
  // refilled it would show up in Untouched.
  std::vector<jubo::MessageListItem> inbox = std::vector<jubo::MessageListItem>(1);
  bool hasNext = true;
  // The initializer builds a list with one item, a next page flag that is set and an own id of 5.
  jubo::DiaryList diaries = [] {
    jubo::DiaryList list;
    list.items.resize(1);
    list.hasNext = true;
    list.ownId = 5;
    return list;
  }();
  std::vector<jubo::DiarySummary> summaries = std::vector<jubo::DiarySummary>(1);
  std::vector<jubo::TopicSummary> topics = std::vector<jubo::TopicSummary>(1);
  std::vector<jubo::DetailTopic> posts = std::vector<jubo::DetailTopic>(1);
  // The page value handed to a refused newest-posts request.
  int pageCell = 9;

  // Checks each field against its starting value from the initializers above.
  bool Untouched() const {
    return inbox.size() == 1 && hasNext && diaries.items.size() == 1 && diaries.hasNext && diaries.ownId == 5 &&
           summaries.size() == 1 && topics.size() == 1 && posts.size() == 1 && pageCell == 9;
  }
};

// One kind of read: how a test starts it (into the window's containers, or into spare ones),
// its pending flag, message and service page.
struct Kind {
  const char* name;
  // A member function pointer, called on Services() with .* to read whether this kind is pending.
  bool (windows::IMainFormServices::*pending)() const;
  // The command id whose handling marks that this kind's read has finished.
  std::uint32_t message;
  const char* path;
  bool callsBackWhilePending;
  // With nullptr it reads into the window's own containers; with a Spare it reads into the spare
  // ones. It returns whether the request was accepted.
  std::function<bool(Spare*)> start;
};

// Eight kinds in all; each start passes the same arguments the window would pass, or the spare's
// fields instead.
std::vector<Kind> Kinds() {
  return {
      {"inbox", &windows::IMainFormServices::InboxListPending, jubo::kWmReadInboxMessageListCommand, "/list_message.pl",
       true,
       [](Spare* spare) {
         // The spare request asks for page 2 and the window's for page 1; both must be refused
         // equally while the kind is pending.
         return spare ? Form_Alert->Services().StartReadInboxMessageList(spare->inbox, 2, spare->hasNext)
                      : Form_Alert->Services().StartReadInboxMessageList(
                            Form_Info->TabSheet_ReceiveMessages->inboxList, 1,
                            Form_Info->TabSheet_ReceiveMessages->inboxHasNext);
       }},
      {"last logins", &windows::IMainFormServices::LastLoginPending, jubo::kWmReadLastLoginTimeCommand,
       "/list_bookmark.pl", true,
       [](Spare* spare) {
         // Last logins take no list of their own, so only the next page flag comes from the spare.
         return Form_Alert->Services().StartReadLastLoginTimes(
             1, spare ? spare->hasNext : Form_Info->TabSheet_LoginTime->lastLoginHasNext);
       }},
      {"own diaries", &windows::IMainFormServices::MyDiaryListPending, jubo::kWmReadMyDiaryListCommand,
       "/list_diary.pl", false,
       [](Spare* spare) {
         return Form_Alert->Services().StartReadMyDiaryList(
             spare ? spare->diaries : Form_Info->TabSheet_DiaryDraft->myDiaryList, 1);
       }},
      {"comments", &windows::IMainFormServices::CommentListPending, jubo::kWmReadCommnetListCommand, "/list_comment.pl",
       false,
       [](Spare* spare) {
         return Form_Alert->Services().StartReadCommentList(spare ? spare->summaries
                                                                  : Form_Info->TabSheet_DiaryDraft->commentList);
       }},
      {"commented diaries", &windows::IMainFormServices::DiaryResListPending, jubo::kWmReadDiaryResListCommand,
       "/new_comment.pl", false,
       [](Spare* spare) {
         return Form_Alert->Services().StartReadDiaryResList(spare ? spare->summaries
                                                                   : Form_Info->TabSheet_DiaryDraft->diaryResList);
       }},
      {"friends' diaries", &windows::IMainFormServices::NewFriendDiaryListPending, jubo::kWmReadNewJuboDiaryListCommand,
       "/new_friend_diary.pl", false,
       [](Spare* spare) {
         return Form_Alert->Services().StartReadNewFriendDiaryList(
             spare ? spare->summaries : Form_Info->TabSheet_DiaryDraft->newFriendDiaryList);
       }},
      {"community topics", &windows::IMainFormServices::TopicBBSListPending, jubo::kWmReadTopicBBSListCommand,
       "/list_bbs.pl", false,
       [](Spare* spare) {
         return Form_Alert->Services().StartReadTopicBBSList(
             spare ? spare->topics : Form_Info->TabSheet_Community->topicBBSList, 7);
       }},
      {"newest posts", &windows::IMainFormServices::TopicListForInfoPending, jubo::kWmReadTopicListForInfoCommand,
       "/new_bbs.pl", false,
       [](Spare* spare) {
         // The spare's pageCell takes the place of the window's page value, and Untouched checks
         // that it stays 9.
         return spare
                    ? Form_Alert->Services().StartReadTopicListForInfo(spare->posts, spare->pageCell, 1)
                    : Form_Alert->Services().StartReadTopicListForInfo(Form_Info->TabSheet_Community->newTopicList,
                                                                       Form_Info->TabSheet_Community->newTopicPage, 1);
       }},
  };
}

TEST_F(AlertListsTest, ARequestWhileItsKindIsPendingQueuesNothingAndTouchesNothing) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // The first request, into the window's containers, must be accepted and must leave the kind
    // pending.
    ASSERT_TRUE(kind.start(nullptr));
    EXPECT_TRUE((Form_Alert->Services().*kind.pending)());
    // The line count is taken before the refused request, so any line it wrote would show up.
    const std::size_t lines = ConsoleLines().size();
    // The window's own containers await this read's result; a refused request is handed others,
    // which must come back as they went in (not emptied, no page set).
    Spare spare;
    EXPECT_FALSE(kind.start(&spare));
    EXPECT_TRUE(spare.Untouched());
    EXPECT_EQ(ConsoleLines().size(), lines) << "a refused request writes no line";
    // Waiting for the first read's command also returns the kind to not pending before the next
    // kind in the loop.
    ASSERT_TRUE(PumpUntilHandled(kind.message));
    EXPECT_FALSE((Form_Alert->Services().*kind.pending)());
    EXPECT_GE(RequestsTo(kind.path), 1u);
    // One command was queued: no second answer follows.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    // Each kind has its own message, so the kinds handled earlier in the loop do not affect this
    // count.
    EXPECT_EQ(HandledCount(kind.message), 1u);
  }
}

TEST_F(AlertListsTest, TheInboxAndLastLoginsAnswerAPendingRequestWithTheWaitingRow) {
  ASSERT_TRUE(Form_Alert->Services().StartReadInboxMessageList(Form_Info->TabSheet_ReceiveMessages->inboxList, 1,
                                                               Form_Info->TabSheet_ReceiveMessages->inboxHasNext));
  // The cell is overwritten first, so the refused request is seen rewriting it with the waiting
  // text.
  Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->SetCells(1, 1, "x");
  EXPECT_FALSE(Form_Alert->Services().StartReadInboxMessageList(Form_Info->TabSheet_ReceiveMessages->inboxList, 1,
                                                                Form_Info->TabSheet_ReceiveMessages->inboxHasNext));
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->Cells(1, 1).toStdString(), "リスト取得中");

  ASSERT_TRUE(Form_Alert->Services().StartReadLastLoginTimes(1, Form_Info->TabSheet_LoginTime->lastLoginHasNext));
  Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime->SetCells(1, 0, "x");
  EXPECT_FALSE(Form_Alert->Services().StartReadLastLoginTimes(1, Form_Info->TabSheet_LoginTime->lastLoginHasNext));
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime->Cells(1, 0).toStdString(), "リスト取得中");
  // Both reads are waited for before the test ends.
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadInboxMessageListCommand));
}

TEST_F(AlertListsTest, AnInboxReadFillsTheWindowsListAndReportsItsStartAndEnd) {
  site.WithModel([](standin::Model& model) {
    auto& inbox = model.Part<standin::Messages>().inbox;
    // Twelve messages, a0 to a11, received on consecutive days starting 1 August.
    for (int i = 0; i < 12; ++i) {
      standin::InboxMessage message;
      const std::string n = std::to_string(i);  // one number string: GCC 12 -O2 warns (-Wrestrict) on "a" + to_string(i)
      message.id = "a" + n;
      message.senderId = 200 + i;
      message.senderName = "送り主" + n;
      message.subject = "件名" + n;
      message.received = {2009, 8, 1 + i, 10, 0};
      inbox.push_back(message);
    }
  });
  // Page 2 comes back with two messages, the first from 送り主10, which fits ten messages per page in
  // the order they were added.
  ASSERT_TRUE(Form_Alert->Services().StartReadInboxMessageList(Form_Info->TabSheet_ReceiveMessages->inboxList, 2,
                                                               Form_Info->TabSheet_ReceiveMessages->inboxHasNext));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadInboxMessageListCommand));
  ASSERT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxList.size(), 2u);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxList[0].sender, L"送り主10");
  // With no messages after the second page, the next page flag is cleared.
  EXPECT_FALSE(Form_Info->TabSheet_ReceiveMessages->inboxHasNext);
  const std::vector<std::string> lines = ConsoleLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Info : メッセージリストの読込みを開始しました。"), lines.end());
  EXPECT_EQ(lines.back(), "Info : メッセージリストを取得しました。");
  EXPECT_TRUE(ui.Shown().empty());
  // The grid has one row more than the two messages it lists.
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->RowCount(), 3);
}

// The worker fills records of the main form's own: the window's list and the working state's
// last logins take a read's result only when the read's handler runs, on the main thread.
TEST_F(AlertListsTest, AReadsResultReachesTheWindowOnlyWhenItsHandlerRuns) {
  site.WithModel([](standin::Model& model) {
    standin::InboxMessage message;
    message.id = "a1";
    message.senderId = 200;
    message.senderName = "送り主";
    message.subject = "件名";
    message.received = {2009, 8, 1, 10, 0};
    model.Part<standin::Messages>().inbox.push_back(message);
    model.Part<standin::Favourites>().users.push_back({611, "ともだち", {2009, 8, 8, 12, 0}});
  });
  // A prior entry in the working state; it must survive until the last logins handler runs.
  TempInfoContainer->LastLoginTimes = {{613, L"前から", L"3日以上"}};
  Intercept = [](std::uint32_t, int) { return false; };  // the handlers are held back
  ASSERT_TRUE(Form_Alert->Services().StartReadInboxMessageList(Form_Info->TabSheet_ReceiveMessages->inboxList, 1,
                                                               Form_Info->TabSheet_ReceiveMessages->inboxHasNext));
  ASSERT_TRUE(Form_Alert->Services().StartReadLastLoginTimes(1, Form_Info->TabSheet_LoginTime->lastLoginHasNext));
  // Both reads finish on the worker, but with the handlers held back, neither the window nor the
  // working state has taken a result yet.
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadInboxMessageListCommand));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand));
  EXPECT_TRUE(Form_Info->TabSheet_ReceiveMessages->inboxList.empty());
  ASSERT_EQ(TempInfoContainer->LastLoginTimes.size(), 1u);
  EXPECT_EQ(TempInfoContainer->LastLoginTimes[0].userId, 613);

  Intercept = nullptr;
  // The handlers are called by hand with code 0; only now do the window's list and the last logins
  // take the results.
  Form_Alert->OnInboxMessageListRead(0);
  Form_Alert->OnLastLoginTimesRead(0);
  ASSERT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxList.size(), 1u);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxList[0].sender, L"送り主");
  ASSERT_EQ(TempInfoContainer->LastLoginTimes.size(), 1u);
  // The last logins are replaced, not merged: the earlier entry 613 is gone and only 611 from the
  // site remains.
  EXPECT_EQ(TempInfoContainer->LastLoginTimes[0].userId, 611);
}

// ---- Result handlers

struct ResultCase {
  int code;
  const char* line;   // the console's last line, or null for none
  const char* title;  // the box, or null for none
  int callBack;       // what the window was told (0: nothing)
};

// Puts a kind in the state its command leaves it in when it failed with error.
template <auto read>
void Arrange(const char* error) {
  // read is a pointer to a CommandReads member; each instantiation is a separate plain function,
  // so its address fits ListHandler's arrange pointer.
  auto& kind = Form_Alert->Reads().*read;
  kind.Take();
  kind.Error() = error;
}

// The six diary and community kinds and the last logins share the pattern.
struct ListHandler {
  const char* name;
  bool (windows::IMainFormServices::*pending)() const;
  void (*arrange)(const char* error);  // the kind pending, its command having failed with error
  // The main form's handler for this kind, called with a result code.
  void (TForm_Alert::*handler)(int);
  const char* failure;  // the warning prefix
  const char* success;
  // Looks up the window's grid when called.
  TStringGrid* (*grid)();
  int row;  // the row the window shows its state in
  // The text the first cell of the grid shows after a failed read.
  const char* failedRow;
};

// Seven kinds: the last logins and the six diary and community kinds.
const ListHandler kListHandlers[] = {
    {"last logins", &windows::IMainFormServices::LastLoginPending, &Arrange<&CommandReads::lastLogin>,
     &TForm_Alert::OnLastLoginTimesRead, "お気に入り取得エラー ", "お気に入りを取得しました。",
     [] { return Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime; }, 0, "Error:"},
    {"own diaries", &windows::IMainFormServices::MyDiaryListPending, &Arrange<&CommandReads::myDiaryList>,
     &TForm_Alert::OnMyDiaryListRead, "日記リスト取得エラー ", "日記リストを取得しました。",
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_MyDiaryList; }, 0, "Error : データ取得失敗"},
    {"comments", &windows::IMainFormServices::CommentListPending, &Arrange<&CommandReads::commentList>,
     &TForm_Alert::OnCommentListRead, "最近の日記コメント一覧取得エラー ", "最近の日記コメント一覧を取得しました。",
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_DiaryComment; }, 0, "Error : データ取得失敗"},
    {"commented diaries", &windows::IMainFormServices::DiaryResListPending, &Arrange<&CommandReads::diaryResList>,
     &TForm_Alert::OnDiaryResListRead, "日記コメント記入履歴取得エラー ", "日記コメント記入履歴を取得しました。",
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboDiaryCommnet; }, 0, "Error : データ取得失敗"},
    {"friends' diaries", &windows::IMainFormServices::NewFriendDiaryListPending,
     &Arrange<&CommandReads::newFriendDiaryList>, &TForm_Alert::OnNewFriendDiaryListRead,
     "マイジュボ最新日記取得エラー ", "マイジュボ最新日記を取得しました。",
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary; }, 0, "Error : データ取得失敗"},
    {"community topics", &windows::IMainFormServices::TopicBBSListPending, &Arrange<&CommandReads::topicBBSList>,
     &TForm_Alert::OnTopicBBSListRead, "トピック一覧取得エラー ", "トピック一覧を取得しました。",
     [] { return Form_Info->TabSheet_Community->StringGrid_CommunityTopics; }, 0, "Error : データ取得失敗"},
    {"newest posts", &windows::IMainFormServices::TopicListForInfoPending, &Arrange<&CommandReads::topicListForInfo>,
     &TForm_Alert::OnTopicListForInfoRead, "コミュニティ最新書き込み取得エラー ",
     "コミュニティ最新書き込みを取得しました。", [] { return Form_Info->TabSheet_Community->StringGrid_NewTopics; }, 0,
     "Error : データ取得失敗"},
};

// Seven kinds times five codes gives 35 cases, each set up from scratch.
TEST_F(AlertListsTest, EachListKindReportsEachResultCode) {
  for (const ListHandler& kind : kListHandlers) {
    for (const int code : {0, 1, 2, 3, 4}) {
      SCOPED_TRACE(std::string(kind.name) + " code " + std::to_string(code));
      ui.Clear();
      // Taken so that code 4 can be shown to write no console line.
      const std::size_t lines = ConsoleLines().size();
      kind.arrange("エラーの文");
      TStringGrid* grid = kind.grid();
      // The grid is reduced to one row marked before, so any write by the handler becomes visible.
      grid->SetRowCount(1);
      grid->SetCells(0, 0, "before");
      bool pendingDuringBox = false;
      // Records whether the kind is still pending at the moment the box is shown.
      ui.onShow = [&] { pendingDuringBox = (Form_Alert->Services().*kind.pending)(); };
      (Form_Alert->*kind.handler)(code);
      ui.onShow = nullptr;
      EXPECT_FALSE((Form_Alert->Services().*kind.pending)());
      const std::vector<std::string> console = ConsoleLines();
      // Code 0 logs the success line and rewrites the cell.
      if (code == 0) {
        EXPECT_EQ(console.back(), std::string("Info : ") + kind.success);
        EXPECT_NE(grid->Cells(0, 0).toStdString(), "before");
      } else if (code <= 3) {
        EXPECT_EQ(console.back(), std::string("Warn : ") + kind.failure + "エラーの文");
        EXPECT_EQ(grid->Cells(0, 0).toStdString(), kind.failedRow);
      } else {
        EXPECT_EQ(console.size(), lines);
        EXPECT_EQ(grid->Cells(0, 0).toStdString(), "before");
      }
      // Only codes 1 and 2 show a box: code 1 with the login title and code 2 with the 500 title;
      // code 3 is only logged.
      if (code == 1 || code == 2) {
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].text, "エラーの文");
        EXPECT_EQ(ui.Shown()[0].title,
                  code == 1 ? "Jubo Alert - ログインエラー" : "Jubo Alert - 500 Internal Server Error");
        EXPECT_TRUE(pendingDuringBox) << "the kind stays pending until the box is closed";
      } else {
        EXPECT_TRUE(ui.Shown().empty());
      }
    }
  }
}

TEST_F(AlertListsTest, TheInboxShowsTheLoginTitleForEveryFailure) {
  // Unlike the list kinds, the inbox shows the login box for code 3 as well.
  for (const int code : {1, 2, 3}) {
    ui.Clear();
    Form_Alert->Reads().inboxList.Take();
    Form_Alert->Reads().inboxList.Error() = "失敗";
    Form_Alert->OnInboxMessageListRead(code);
    EXPECT_FALSE(Form_Alert->Services().InboxListPending());
    EXPECT_EQ(ConsoleLines().back(), "Warn : メッセージリスト取得エラー 失敗");
    EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox("失敗", "Jubo Alert - ログインエラー")}));
    // The inbox writes its failure text in cell (0, 1), not in cell (0, 0).
    EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->Cells(0, 1).toStdString(), "Error:");
  }
  ui.Clear();
  Form_Alert->Reads().inboxList.Take();
  // An unknown code still ends the pending state but shows no box.
  Form_Alert->OnInboxMessageListRead(7);
  EXPECT_FALSE(Form_Alert->Services().InboxListPending());
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AlertListsTest, ATransportFailureOfTheInboxReachesTheWindowWithItsOwnText) {
  // The lambda is called at once to build a fault that fails every request to the inbox page.
  site.SetFault("/list_message.pl", [] {
    standin::Fault fault = standin::Fault::Drop(standin::Fault::Transport::DropBeforeBody);
    fault.times = -1;
    return fault;
  }());
  // Set beforehand, so that the failure can be seen clearing it.
  Form_Info->TabSheet_ReceiveMessages->inboxHasNext = true;
  ASSERT_TRUE(Form_Alert->Services().StartReadInboxMessageList(Form_Info->TabSheet_ReceiveMessages->inboxList, 1,
                                                               Form_Info->TabSheet_ReceiveMessages->inboxHasNext));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadInboxMessageListCommand));
  // The transport failure supplies its own error text, which the console line and the box both
  // carry.
  EXPECT_FALSE(Form_Alert->Reads().inboxList.Error().empty());
  EXPECT_EQ(ConsoleLines().back(), "Warn : メッセージリスト取得エラー " + Form_Alert->Reads().inboxList.Error());
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].title, "Jubo Alert - ログインエラー");
  EXPECT_FALSE(Form_Info->TabSheet_ReceiveMessages->inboxHasNext);
}

TEST_F(AlertListsTest, TheServicesErrorPageFailsTheOwnDiaryListWithItsBox) {
  // The site answers the own diary page with its error page every time, and that page's text is
  // used as both the warning and the box.
  standin::Fault fault = standin::Fault::ErrorPage();
  fault.times = -1;
  site.SetFault("/list_diary.pl", fault);
  ASSERT_TRUE(Form_Alert->Services().StartReadMyDiaryList(Form_Info->TabSheet_DiaryDraft->myDiaryList, 1));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMyDiaryListCommand));
  EXPECT_EQ(ConsoleLines().back(), "Warn : 日記リスト取得エラー 500 Internal Server Error");
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(
                            "500 Internal Server Error", "Jubo Alert - 500 Internal Server Error")}));
  EXPECT_EQ(Form_Info->TabSheet_DiaryDraft->StringGrid_MyDiaryList->Cells(0, 0).toStdString(),
            "Error : データ取得失敗");
}

TEST_F(AlertListsTest, AWrongPasswordFailsTheLastLoginsWithTheLoginBox) {
  site.WithModel([](standin::Model& model) { model.password = "another"; });
  ASSERT_TRUE(Form_Alert->Services().StartReadLastLoginTimes(1, Form_Info->TabSheet_LoginTime->lastLoginHasNext));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand));
  const std::string text = "ログインに失敗しました。アカウントを確認してください。";
  EXPECT_EQ(ConsoleLines().back(), "Warn : お気に入り取得エラー " + text);
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(text, "Jubo Alert - ログインエラー")}));
  // After a login failure, cell (1, 0) of the last logins grid holds the failure text.
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime->Cells(1, 0).toStdString(), "データ取得失敗");
}

}  // namespace
