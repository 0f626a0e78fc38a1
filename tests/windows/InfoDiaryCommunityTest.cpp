// The instant window's diary and community pages against the stand-in: the row of each
// list and the page its click opens, empty lists, clicks below the rows or on a list being
// read, the community choice and the drafts.
#include "service/tables/DiaryDraftTable.h"
#include "tests/windows/InfoFixture.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/OwnDiaries.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/InfoCommunityPage.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoRankingPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

using platform::MessageBoxResult;
using platform::ShownMessageBox;

// Fixture whose model holds one friend diary, one commented diary, one own diary with one comment,
// and an event and a topic in community 7. The program is started and the shop panel made active.
// The tests' expected row texts and URLs are built from exactly these entries.
class InfoDiaryCommunityTest : public testsupport::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    // The model is filled before Start(), so every list the tests open reads these entries.
    site.WithModel([](standin::Model& model) {
      // Row texts are built from this date: {2009, 8, 7, 10, 5} shows as "08月07日10時05分", with
      // zero-padded month, day, hour and minute and no year.
      model.Part<standin::FriendDiaries>().entries.push_back({3001, 801, "たろう", "夏休み", {2009, 8, 7, 10, 5}});
      model.Part<standin::CommentedDiaries>().entries.push_back(
          {3002, 802, "はなこ", "旅行記", 4, {2009, 8, 6, 22, 15}});
      standin::OwnDiary own;
      own.id = 9001;
      own.title = "自分の日記";
      own.body = "本文";
      own.written = {2009, 8, 5, 8, 0};
      own.comments.push_back({803, "じろう", {2009, 8, 6, 9, 30}});
      model.Part<standin::OwnDiaries>().entries.push_back(own);
      auto& posts = model.Part<standin::CommunityPosts>().posts;
      standin::CommunityPost event;
      event.id = 4001;
      event.communityId = 7;
      event.communityName = "猫の会";
      event.kind = standin::PostKind::Event;
      event.title = "集会";
      event.commentCount = 3;
      event.posted = {2009, 8, 7, 20, 0};
      event.authorId = 900;
      event.authorName = "投稿者";
      event.body = "本文";
      posts.push_back(event);
      // The topic is a copy of the event, so it keeps community 7, its name, author and body. Only
      // id, kind, title, comment count and time are changed. The newest-posts case in kLists
      // expects the later event in row 0.
      standin::CommunityPost topic = event;
      topic.id = 4002;
      topic.kind = standin::PostKind::Topic;
      topic.title = "雑談";
      topic.commentCount = 12;
      topic.posted = {2009, 8, 6, 19, 0};
      posts.push_back(topic);
    });
    Start();
    // Two rankings is the fewest ActivatePanel accepts. Fifty products each leave room for the few
    // panel moves a test makes.
    ActivatePanel({50, 50});  // every move of the panel shows the next product
  }

  // The count is taken before the page changes, so the wait needs one more handling than before. A
  // read of the same list handled earlier cannot satisfy it.
  void ChooseDiaryPage(TTabSheet* page, std::uint32_t message) {
    const std::size_t before = HandledCount(message);
    Form_Info->TabSheet_DiaryDraft->PageControl_Diary->SetActivePage(page);
    ASSERT_TRUE(PumpUntilHandled(message, std::chrono::seconds(20), before + 1));
  }

  // No wait here: callers pump for whichever read they expect, or check that none is pending.
  void ChooseCommunityPage(TTabSheet* page) {
    Form_Info->TabSheet_Community->PageControl_Community->SetActivePage(page);
  }

  // Community 7 matches the model's posts, and 8 has none. The combo box lists them in this order,
  // so 犬の会 is item 1.
  void SetCommunities() {
    OptionContainer->Communities.items = {jubo::CommunityItem(7, false), jubo::CommunityItem(8, false)};
    OptionContainer->Communities.items[0].name = L"猫の会";
    OptionContainer->Communities.items[1].name = L"犬の会";
  }
};

// One case of the table-driven list test. diaryPage and grid are functions, not pointers, because
// the Form_Info widgets exist only once Start() has run. message is the command whose handling
// means the list has been read. row is the expected text of row 0. path is joined to the local
// address by Service().
struct ListCase {
  const char* name;
  TTabSheet* (*diaryPage)();  // null: the community page's "最近"
  TStringGrid* (*grid)();
  std::uint32_t message;
  const char* row;
  const char* path;
};

// Both the comments case and the own-diaries case lead to own diary 9001, and own diaries show the
// comment count "( 1 )" from the one comment seeded.
const ListCase kLists[] = {
    {"friends' diaries", [] { return Form_Info->TabSheet_DiaryDraft->TabSheet_MyJuboNewDiary; },
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary; }, jubo::kWmReadNewJuboDiaryListCommand,
     "08月07日10時05分 夏休み (たろう)", "/view_diary.pl?id=3001&owner_id=801"},
    {"commented diaries", [] { return Form_Info->TabSheet_DiaryDraft->TabSheet_MyJuboDiaryComment; },
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboDiaryCommnet; }, jubo::kWmReadDiaryResListCommand,
     "08月06日22時15分 旅行記(4) (はなこ)", "/view_diary.pl?id=3002&owner_id=802"},
    {"comments", [] { return Form_Info->TabSheet_DiaryDraft->TabSheet_DiaryComment; },
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_DiaryComment; }, jubo::kWmReadCommnetListCommand,
     "08月06日09時30分 自分の日記 (じろう)", "/view_diary.pl?id=9001&owner_id=100001"},
    {"own diaries", [] { return Form_Info->TabSheet_DiaryDraft->TabSheet_MyDiaryList; },
     [] { return Form_Info->TabSheet_DiaryDraft->StringGrid_MyDiaryList; }, jubo::kWmReadMyDiaryListCommand,
     "08月05日08時00分 自分の日記 ( 1 )", "/view_diary.pl?id=9001&owner_id=100001"},
    {"newest posts", nullptr, [] { return Form_Info->TabSheet_Community->StringGrid_NewTopics; },
     jubo::kWmReadTopicListForInfoCommand, "08月07日20時00分 集会 (3) (猫の会)", "/view_event.pl?id=4001&comm_id=7"},
};

TEST_F(InfoDiaryCommunityTest, EachListShowsItsEntriesAndOpensTheirPages) {
  for (const ListCase& list : kLists) {
    SCOPED_TRACE(list.name);
    browser.Clear();
    if (list.diaryPage) {
      Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
      // If the wanted diary page is already active, setting it changes nothing. So only the read
      // already under way is waited for, instead of a new one through ChooseDiaryPage.
      if (Form_Info->TabSheet_DiaryDraft->PageControl_Diary->ActivePage() == list.diaryPage()) {
        ASSERT_TRUE(PumpUntilHandled(list.message));
      } else {
        ChooseDiaryPage(list.diaryPage(), list.message);
      }
    } else {
      // Showing the community page reads the newest-posts list.
      Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Community);
      ASSERT_TRUE(PumpUntilHandled(list.message));
      EXPECT_EQ(Form_Info->TabSheet_Community->newTopicPage, 0) << "the first page only: no next page";
    }
    TStringGrid* grid = list.grid();
    ASSERT_GE(grid->RowCount(), 1);
    EXPECT_EQ(grid->Cells(0, 0).toStdString(), list.row);
    // Taken before the click, so the check below proves that one click moves the panel by exactly
    // one product.
    const int index = Form_Info->Panel_CM->cmItemIndex;
    Release(grid, 0, 0);
    // The browser was cleared at the top of the loop, so exactly this one URL must be there.
    EXPECT_EQ(browser.Urls(), (std::vector<std::string>{Service(list.path)}));
    EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, index + 1) << "the click moves the shop panel on";
    // Below the last entry nothing happens, not even the panel moving on.
    ReleaseBelow(grid);
    EXPECT_EQ(browser.Urls().size(), 1u);
    EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, index + 1);
    // Leaving for the new-items page makes the next case's SetActivePage of the center control a
    // real page change.
    Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_NewItem);
  }
}

TEST_F(InfoDiaryCommunityTest, AListWithoutEntriesSaysSoAndAFailedReadShowsTheErrorRow) {
  // With its entries removed, the friends' list reads back empty. It then shows one placeholder
  // row, and a click on that row opens nothing.
  site.WithModel([](standin::Model& model) { model.Part<standin::FriendDiaries>().entries.clear(); });
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadNewJuboDiaryListCommand));
  EXPECT_EQ(Column(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, 0),
            (std::vector<std::string>{"見付かりませんでした"}));
  Release(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, 0, 0);
  EXPECT_TRUE(browser.Urls().empty());

  // The commented-diaries list reads /new_comment.pl. An error page there fills the grid with the
  // single error row.
  standin::Fault error = standin::Fault::ErrorPage();
  error.times = -1;
  site.SetFault("/new_comment.pl", error);
  ChooseDiaryPage(Form_Info->TabSheet_DiaryDraft->TabSheet_MyJuboDiaryComment, jubo::kWmReadDiaryResListCommand);
  EXPECT_EQ(Column(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboDiaryCommnet, 0),
            (std::vector<std::string>{"Error : データ取得失敗"}));
}

TEST_F(InfoDiaryCommunityTest, AListBeingReadAgainKeepsItsEntriesAndIgnoresClicks) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadNewJuboDiaryListCommand));
  // The first read is finished, so this starts a second one. Meanwhile the grid holds only the
  // in-progress row.
  Form_Info->TabSheet_DiaryDraft->RequestNewFriendDiaryList();
  ASSERT_TRUE(Form_Alert->Services().NewFriendDiaryListPending());
  EXPECT_EQ(Column(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, 0),
            (std::vector<std::string>{"リスト取得中"}));
  Form_Info->TabSheet_DiaryDraft->RequestNewFriendDiaryList();  // ignored: no second read, the list stays the worker's
  // A click on the in-progress row opens nothing.
  Release(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, 0, 0);
  EXPECT_TRUE(browser.Urls().empty());
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadNewJuboDiaryListCommand, std::chrono::seconds(20), 2));
  // Pumps 100 ms longer, so that a third handling, if one were started, would show in the count.
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(HandledCount(jubo::kWmReadNewJuboDiaryListCommand), 2u);
  // The second read replaces the list rather than adding to it: one entry, not two.
  EXPECT_EQ(Form_Info->TabSheet_DiaryDraft->newFriendDiaryList.size(), 1u);
  EXPECT_EQ(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary->Cells(0, 0).toStdString(),
            "08月07日10時05分 夏休み (たろう)");
}

TEST_F(InfoDiaryCommunityTest, TheTopicPageReadsOnlyAChosenCommunityThatIsStillListed) {
  SetCommunities();
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_Community);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadTopicListForInfoCommand));
  ChooseCommunityPage(Form_Info->TabSheet_Community->TabSheet_CommunityTopic);
  QComboBox* combo = Form_Info->TabSheet_Community->ComboBox_CommunityList;
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("犬の会"));
  EXPECT_EQ(combo->currentIndex(), -1) << "nothing chosen yet: nothing selected, nothing read";
  EXPECT_FALSE(Form_Alert->Services().TopicBBSListPending());

  // The change handler is called directly after the index is set. It records community 7 from item
  // 0 and starts the topic read.
  combo->setCurrentIndex(0);
  Form_Info->TabSheet_Community->ComboBox_CommunityListChange();
  EXPECT_EQ(Form_Info->TabSheet_Community->chosenCommunityID, 7);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadTopicBBSListCommand));
  EXPECT_EQ(Column(Form_Info->TabSheet_Community->StringGrid_CommunityTopics, 0),
            (std::vector<std::string>{"08月06日19時00分 雑談 (12)"}));
  Release(Form_Info->TabSheet_Community->StringGrid_CommunityTopics, 0, 0);
  // The topic's URL joins its post id 4002 with the chosen community 7.
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{Service("/view_bbs.pl?id=4002&comm_id=7")}));

  // Back on the page, the chosen community is selected and read again.
  ChooseCommunityPage(Form_Info->TabSheet_Community->TabSheet_NewTopics);
  // Leaving and coming back reads the newest-posts list a second time, hence the count 2.
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadTopicListForInfoCommand, std::chrono::seconds(20), 2));
  ChooseCommunityPage(Form_Info->TabSheet_Community->TabSheet_CommunityTopic);
  EXPECT_EQ(combo->currentIndex(), 0);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadTopicBBSListCommand, std::chrono::seconds(20), 2));

  // A community no longer listed stays chosen but is neither selected nor read.
  OptionContainer->Communities.items.erase(OptionContainer->Communities.items.begin());
  ChooseCommunityPage(Form_Info->TabSheet_Community->TabSheet_NewTopics);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadTopicListForInfoCommand, std::chrono::seconds(20), 3));
  ChooseCommunityPage(Form_Info->TabSheet_Community->TabSheet_CommunityTopic);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(Form_Info->TabSheet_Community->chosenCommunityID, 7);
  EXPECT_FALSE(Form_Alert->Services().TopicBBSListPending());
}

TEST_F(InfoDiaryCommunityTest, TheDraftsListTheDatabasesDraftsAndDeleteOnlyWhenConfirmed) {
  // Add returns the new draft's id, which is positive on success. The drafts are stored out of
  // date order, so the grid's newest-first order comes from their dates.
  ASSERT_GT(jubo::DiaryDraftTable::Add(L"古い下書き", {'a'}, jubo::DateTime(2009, 8, 1, 9, 5), 0), 0);
  const int newer = jubo::DiaryDraftTable::Add(L"新しい下書き", {'b'}, jubo::DateTime(2009, 8, 3, 21, 40), 0);
  ASSERT_GT(newer, 0);
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
  Form_Info->TabSheet_DiaryDraft->PageControl_Diary->SetActivePage(
      Form_Info->TabSheet_DiaryDraft->TabSheet_DraftForDiary);
  TStringGrid* grid = Form_Info->TabSheet_DiaryDraft->StringGrid_DiaryDraft;
  // Row 0 holds the headers. DateTime(2009, 8, 3, 21, 40) shows as "08月03日21:40".
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"日付", "08月03日21:40", "08月01日09:05"}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"タイトル", "新しい下書き", "古い下書き"}));
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"削除", "削除", "削除"}));

  // Column 2 of row 1, the newer draft, asks before deleting. Answering No leaves all three rows.
  ui.QueueAnswers({MessageBoxResult::No});
  Release(grid, 2, 1);
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{{"新しい下書きを削除します。よろしいですか？", "確認",
                                                        platform::MessageBoxButtons::YesNo}}));
  EXPECT_EQ(grid->RowCount(), 3);
  ui.QueueAnswers({MessageBoxResult::Yes});
  Release(grid, 2, 1);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"タイトル", "古い下書き"}));
  // Reading the table back shows that the deletion reached the database, not only the grid.
  std::vector<jubo::DiaryDraftIndex> left;
  jubo::DiaryDraftTable::ReadIndex(left);
  ASSERT_EQ(left.size(), 1u);

  // Any other column opens the draft in the diary editor.
  const int index = Form_Info->Panel_CM->cmItemIndex;
  Release(grid, 1, 1);
  ASSERT_FALSE(OpenChildForms.empty());
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->draftId, left[0].id);
  EXPECT_EQ(editor->DiaryTitle_Edit->text(), QStringLiteral("古い下書き"));
  editor->close();  // untouched: no question
  // Runs the deferred deletions still waiting, so anything the close queued is done before the
  // checks that follow.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, index + 1);
  // Row 0 is the header row, so neither the editor nor the panel reacts to it.
  Release(grid, 1, 0);  // the header does nothing
  EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, index + 1);
}

TEST_F(InfoDiaryCommunityTest, TheHotRowOfAListIsUnderlinedAndNamesItsEntryInTheHint) {
  Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_DiaryDraft);
  ASSERT_TRUE(PumpUntilHandled(jubo::kWmReadNewJuboDiaryListCommand));
  // Markup as a row's text, to see how the hint and tooltip carry it.
  Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary->SetCells(0, 1, QStringLiteral("<b>x</b>"));
  // Moving over row 1 makes it the hot row.
  Move(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, 0, 1);
  EXPECT_EQ(Form_Info->TabSheet_DiaryDraft->hotRow, 1);
  // Painting the hot cell into a pixmap is what sets the grid's hint for that row.
  QPixmap canvas(200, 20);
  QPainter painter(&canvas);
  Form_Info->TabSheet_DiaryDraft->DrawListCell(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary, painter, 0, 1,
                                               QRect(0, 0, 200, 15));
  // The hint keeps the raw text, while the tooltip holds it escaped, so the markup shows as plain
  // characters rather than bold.
  EXPECT_EQ(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary->Hint(), QStringLiteral("<b>x</b>"));
  EXPECT_TRUE(Form_Info->TabSheet_DiaryDraft->StringGrid_MyJuboNewDiary->toolTip().contains(
      QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
}

}  // namespace
