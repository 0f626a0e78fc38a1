// The instant window's inbox, last-login and visitor pages against the stand-in: paging,
// failures, empty lists, clicks, and what a pending read keeps the window from touching.
#include "tests/windows/InfoFixture.h"
#include "tools/standin/Favourites.h"
#include "tools/standin/Messages.h"
#include "tools/standin/Visitors.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"

#include <QColor>

namespace {

class InfoTabsTest : public testsupport::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    site.WithModel([](standin::Model& model) {
      auto& inbox = model.Part<standin::Messages>().inbox;
      // Ids run f100 to f124 and sender ids 500 to 524, with message i received on July 1 + i. So
      // row 2 of page 1 (i = 1) shows "07月02日", and clicking it reads f101 from sender 501. The
      // first sender's markup tests that names are shown escaped.
      for (int i = 0; i < 25; ++i) {
        standin::InboxMessage message;
        message.id = std::string("f") + std::to_string(100 + i);
        message.senderId = 500 + i;
        message.senderName = i == 0 ? "<b>太字</b>" : "送り主" + std::to_string(i);
        message.subject = "件名" + std::to_string(i);
        message.received = {2009, 7, 1 + i, 9, 30};
        message.state = standin::MessageState::Opened;
        inbox.push_back(message);
      }
      // Before the start: the program's own visitor read may come at once.
      model.Part<standin::Visitors>() = {1234, {{{2009, 8, 8, 11, 5}, 701, "訪問者&"}, {{2009, 8, 7, 3, 0}, 702, "ふたり"}}};
    });
    Start();
  }

  // The inbox pages read so far, in order.
  std::vector<std::string> InboxPagesRead() const {
    // std::unique drops only adjacent repeats. So the reads 1, 1, 2, 1 come back as 1, 2, 1, and a
    // real return to an earlier page is still counted.
    std::vector<std::string> pages;
    for (const standin::Request& request : site.Requests()) {
      if (request.path == "/list_message.pl" && request.QueryValue("page") != "") {
        pages.push_back(request.QueryValue("page"));
      }
    }
    // A page read before the login is read again after it: count each read once.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
  }

  // Leaving for the visitor page first makes choosing the inbox a real change of page, which is
  // what restarts it at page 1.
  void ChooseInbox() {
    Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Footprint);
    Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  }

  void ReadInbox() {
    const std::size_t before = HandledCount(jubo::kWmReadInboxMessageListCommand);
    // Waits for one more handled list read than was counted before the call. A read that was
    // already handled therefore cannot satisfy the wait.
    ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadInboxMessageListCommand, std::chrono::seconds(20), before + 1));
  }
};

TEST_F(InfoTabsTest, TheInboxPageShowsItsMessagesAndPagesOnWithItsLabels) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  TStringGrid* grid = Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages;
  EXPECT_EQ(grid->Cells(1, 1).toStdString(), "リスト取得中");
  EXPECT_FALSE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxUpdate->isEnabled()) << "the labels wait for the read";
  ReadInbox();
  EXPECT_TRUE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxUpdate->isEnabled());
  // Ten messages per page plus the header. The 25 messages split 10, 10 and 5, so page 3 has six
  // rows.
  ASSERT_EQ(grid->RowCount(), 11);
  EXPECT_EQ(Column(grid, 0)[0], "差出人");
  // The name as the page's HTML has it, shown as it stands.
  EXPECT_EQ(grid->Cells(0, 1).toStdString(), "&lt;b&gt;太字&lt;/b&gt;");
  EXPECT_EQ(grid->Cells(1, 2).toStdString(), "件名1");
  EXPECT_EQ(grid->Cells(2, 2).toStdString(), "07月02日");
  // On the first page only the next label is shown.
  EXPECT_TRUE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxPrev->isHidden());
  EXPECT_FALSE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());

  Form_Info->TabSheet_ReceiveMessages->Label_InBoxNextClick();
  ReadInbox();
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxNextClick();
  ReadInbox();
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxPage, 3);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_FALSE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxPrev->isHidden());
  EXPECT_TRUE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());
  // "次を表示" without a next page reads the same page again; "一覧更新" keeps the page.
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxNextClick();
  ReadInbox();
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxUpdateClick();
  ReadInbox();
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxPrevClick();
  ReadInbox();
  // Choosing the page again starts at its first page.
  ChooseInbox();
  ReadInbox();
  // The reads were 1, 2, 3, then 3 again (next on the last page), 3 (update), 2 (previous) and 1
  // (choosing the page again). Adjacent repeats collapse, giving 1, 2, 3, 2, 1.
  EXPECT_EQ(InboxPagesRead(), (std::vector<std::string>{"1", "2", "3", "2", "1"}));
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxPage, 1);
}

TEST_F(InfoTabsTest, APendingInboxReadKeepsItsPageAndItsRowsFromTheWindow) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  ReadInbox();
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxNextClick();  // page 2 is being read
  // From here until the read is handed over, the page must not be moved by the labels or by
  // choosing the tab again.
  ASSERT_TRUE(Form_Alert->Services().InboxListPending());
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxNextClick();
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxPrevClick();
  ChooseInbox();  // the page is chosen again while its read is pending
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->inboxPage, 2);
  // The grid still holds page 1's rows, but a click while the list read is pending starts no
  // message read.
  Release(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1, 1);
  EXPECT_FALSE(Form_Alert->Reads().message.Pending()) << "a click on a list being read does nothing";
  ReadInbox();
  // The first row of page 2 is message 10, so the pending read for page 2 was the only one that
  // took effect.
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->Cells(1, 1).toStdString(), "件名10");
  // Runs the event loop for 100 ms with a condition that never holds, so that any read queued by
  // the ignored clicks would have time to be handled. The count of two that follows shows none was
  // queued.
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(HandledCount(jubo::kWmReadInboxMessageListCommand), 2u);
}

TEST_F(InfoTabsTest, ClickingAMessageReadsItIntoAMessageWindow) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  ReadInbox();
  Release(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 0, 0);  // the header
  EXPECT_FALSE(Form_Alert->Reads().message.Pending());
  // Both the header and a right click leave the message read idle; only a left click on a message
  // row starts one.
  Release(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1, 2, Qt::RightButton);
  EXPECT_FALSE(Form_Alert->Reads().message.Pending());
  Release(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1, 2);
  EXPECT_TRUE(Form_Alert->Reads().message.Pending());
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadMessageCommand));
  ASSERT_EQ(MessageWindows().size(), 1u);
  EXPECT_EQ(MessageWindows()[0]->senderId, 501);
  EXPECT_EQ(MessageWindows()[0]->messageId, "f101");
}

TEST_F(InfoTabsTest, AFailedInboxReadShowsTheErrorRowAndHidesTheNextLabel) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  ReadInbox();
  ASSERT_FALSE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());
  standin::Fault error = standin::Fault::ErrorPage();
  error.times = -1;
  // The error page is served for every later list read.
  site.SetFault("/list_message.pl", error);
  Form_Info->TabSheet_ReceiveMessages->Label_InBoxUpdateClick();
  ReadInbox();
  // The header plus one error row. The next label hides because there is no page to go to.
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->RowCount(), 2);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->Cells(0, 1).toStdString(), "Error:");
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->Cells(1, 1).toStdString(),
            "データ取得失敗");
  EXPECT_TRUE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());
}

TEST_F(InfoTabsTest, TheHotRowOfTheInboxSkipsTheDateColumn) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  ReadInbox();
  Move(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1, 3);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->hotRow, 3);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->CurrentRow(), 3);
  // Column 2 holds the date, and pointing at it clears the hot row to 0 instead of moving it.
  Move(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 2, 4);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->hotRow, 0);
}

TEST_F(InfoTabsTest, TheLastLoginsPageShowsTheFavouritesAndOpensTheirPages) {
  site.WithModel([](standin::Model& model) {
    auto& users = model.Part<standin::Favourites>().users;
    users.push_back({611, "ともだち", {2009, 8, 8, 12, 0}});
    users.push_back({612, "しりあい", {2009, 8, 1, 12, 0}});
  });
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_LoginTime);
  // Before the read ends, the waiting text fills the single row in column 1.
  EXPECT_EQ(Column(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime, 1),
            (std::vector<std::string>{"リスト取得中"}));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand));
  TStringGrid* grid = Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime;
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"ともだち", "しりあい"}));
  EXPECT_EQ(grid->Cells(1, 0).toStdString(), "1時間以内");
  EXPECT_TRUE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeNext->isHidden());
  // Row 1 is the second favourite, so its page opens with id 612.
  Release(grid, 0, 1);
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{Service("/show_friend.pl?id=612")}));

  // A login within five minutes colours its whole row.
  TempInfoContainer->LastLoginTimes = {{613, L"いま", L"5分以内"}, {614, L"さっき", L"1時間以内"}};
  // The list is set and handed over directly, without reading the site.
  Form_Info->TabSheet_LoginTime->OnLastLoginListRead(1);
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->LastLoginRowColor(0), QColor(255, 241, 204));
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->LastLoginRowColor(1), QColor(Qt::white));
}

TEST_F(InfoTabsTest, TheLastLoginsPageOnWithItsLabelsWhichWaitForTheRead) {
  site.WithModel([](standin::Model& model) {
    auto& users = model.Part<standin::Favourites>().users;
    // Two more users than fit on one page. Page 2 starts at お気に入り10, so a page holds ten.
    for (int i = 0; i < standin::kFavouritesPerPage + 2; ++i) {
      users.push_back({700 + i, "お気に入り" + std::to_string(i), {2009, 8, 8, 12, 0}});
    }
  });
  // count is the total number of handled last-login reads to wait for, not the number of new ones.
  const auto read = [this](std::size_t count) {
    ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand, std::chrono::seconds(20), count));
  };
  TStringGrid* grid = Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime;
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_LoginTime);
  // As with the inbox, the labels stay disabled until the read ends.
  EXPECT_FALSE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTime->isEnabled()) << "the labels wait for the read";
  read(1);
  EXPECT_TRUE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTime->isEnabled());
  EXPECT_EQ(grid->RowCount(), standin::kFavouritesPerPage);
  EXPECT_TRUE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimePrev->isHidden());
  EXPECT_FALSE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeNext->isHidden());

  Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeNextClick();
  ASSERT_TRUE(Form_Alert->Services().LastLoginPending());
  Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeNextClick();  // the read under way keeps its page
  Release(grid, 0, 0);                               // and its list: a click does nothing
  EXPECT_TRUE(browser.Urls().empty());
  read(2);
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->lastLoginPage, 2);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"お気に入り10", "お気に入り11"}));
  EXPECT_FALSE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimePrev->isHidden());
  EXPECT_TRUE(Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeNext->isHidden());

  Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimePrevClick();
  read(3);
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->lastLoginPage, 1);
  EXPECT_EQ(grid->Cells(0, 0).toStdString(), "お気に入り0");
  // Runs the event loop for 100 ms so that a stray read would show. Three handled reads means the
  // second next click during the pending read queued nothing.
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(HandledCount(jubo::kWmReadLastLoginTimeCommand), 3u);
}

TEST_F(InfoTabsTest, AnEmptyInboxShowsNoRowsAndNoWaitingText) {
  site.WithModel([](standin::Model& model) { model.Part<standin::Messages>().inbox.clear(); });
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_ReceiveMessages);
  ReadInbox();
  // Only the header row is left, with no waiting text in it.
  EXPECT_EQ(Column(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1),
            (std::vector<std::string>{"件名"}));
  EXPECT_TRUE(Form_Info->TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());
  // Row 1 does not exist here, so the click reads no message.
  Release(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1, 1);
  EXPECT_FALSE(Form_Alert->Reads().message.Pending());
}

// A failed read may leave entries in the list (the last logins keep the previous page when the
// page cannot be read): its error row opens none of them.
TEST_F(InfoTabsTest, AnErrorRowOpensNothingTheFailedReadLeftInItsList) {
  site.WithModel([](standin::Model& model) {
    model.Part<standin::Favourites>().users.push_back({611, "ともだち", {2009, 8, 8, 12, 0}});
  });
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_LoginTime);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand));
  standin::Fault error = standin::Fault::ErrorPage();
  error.times = -1;
  site.SetFault("/list_bookmark.pl", error);
  Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeClick();
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand, std::chrono::seconds(20), 2));
  // The failed read kept the previous page's single entry, while the grid shows the error row in
  // place of it.
  ASSERT_EQ(TempInfoContainer->LastLoginTimes.size(), 1u);
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime->Cells(0, 0).toStdString(), "Error:");
  Release(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime, 0, 0);
  EXPECT_TRUE(browser.Urls().empty());

  // One entry is placed in the inbox list, then a -1 result draws the error row over it. The click
  // on that row must not read the listed message.
  Form_Info->TabSheet_ReceiveMessages->inboxList.assign(1, {});
  Form_Info->TabSheet_ReceiveMessages->inboxList[0].messageId = L"f100";
  Form_Info->TabSheet_ReceiveMessages->OnInboxListRead(-1);
  Release(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 1, 1);
  EXPECT_FALSE(Form_Alert->Reads().message.Pending());

  // The diary page follows the same rule: its error row opens nothing left in its list.
  Form_Info->TabSheet_DiaryDraft->newFriendDiaryList.assign(1, {});
  Form_Info->TabSheet_DiaryDraft->OnNewFriendDiaryListRead(-1);
  Release(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, 0, 0);
  EXPECT_TRUE(browser.Urls().empty());
}

TEST_F(InfoTabsTest, AnEmptyFavouritesListSaysSo) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_LoginTime);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadLastLoginTimeCommand));
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime->RowCount(), 1);
  EXPECT_EQ(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime->Cells(1, 0).toStdString(),
            "誰も登録されていません。");
  Release(Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime, 1, 0);
  EXPECT_TRUE(browser.Urls().empty());
}

TEST_F(InfoTabsTest, TheVisitorPageShowsEachVisitAndItsFailureAndEmptyRows) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Footprint);
  EXPECT_EQ(Column(Form_Info->TabSheet_Footprint->StringGrid_Footprint, 0), (std::vector<std::string>{"リスト取得中"}));
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadFootprintCommand));
  TStringGrid* grid = Form_Info->TabSheet_Footprint->StringGrid_Footprint;
  // The access count and both visits come from the visitor data set up before the start.
  EXPECT_EQ(Form_Info->TabSheet_Footprint->Panel_AccessCount->Caption().toStdString(), "アクセス数 : 1234");
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"2009年08月08日11:05", "2009年08月07日03:00"}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"訪問者&amp;", "ふたり"}));  // as the page has it
  // Row 0 is the first visit, so its page opens with id 701.
  Release(grid, 1, 0);
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{Service("/show_friend.pl?id=701")}));

  // A -1 result replaces the rows with a single error row.
  Form_Info->TabSheet_Footprint->OnFootprintListRead(-1);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"Error:"}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"データ取得失敗"}));
  TempInfoContainer->Footprints = {};
  // An empty visit list handed over as a success leaves one blank row instead of an error row.
  Form_Info->TabSheet_Footprint->OnFootprintListRead(1);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{""}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{""}));
}

// Dates and visit times whole in their columns, beside the names and subjects.
TEST_F(InfoTabsTest, DatesAndTimesShowWholeBesideTheirNeighbours) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Footprint);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadFootprintCommand));
  ExpectColumnShownWhole(Form_Info->TabSheet_Footprint->StringGrid_Footprint, 0);

  ChooseInbox();
  ReadInbox();
  // Both the subject and the date columns must fit, since the subject stands just left of the
  // date.
  ExpectColumnShownWhole(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages,
                         1);  // the subject left of the date
  ExpectColumnShownWhole(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, 2);
}

TEST_F(InfoTabsTest, AVisitorShownCanBeOpenedWhileThePeriodicReadRuns) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Footprint);
  ASSERT_TRUE(PumpUntil([] { return !Form_Alert->Reads().footprint.Pending(); }));
  TStringGrid* grid = Form_Info->TabSheet_Footprint->StringGrid_Footprint;
  ASSERT_EQ(Column(grid, 1), (std::vector<std::string>{"訪問者&amp;", "ふたり"}));

  // The visitor-log cycle reads again in the background; the rows shown stay as they are.
  Form_Alert->FootprintLogTimer().SetEnabled(false);
  Form_Alert->Timer_FootprintLogTimer();
  ASSERT_TRUE(Form_Alert->Reads().footprint.Pending());
  // Unlike the inbox list, the visitor rows stay clickable while this read runs. Row 1 still opens
  // its visitor, id 702.
  Release(grid, 1, 1);
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{Service("/show_friend.pl?id=702")}));
}

}  // namespace
