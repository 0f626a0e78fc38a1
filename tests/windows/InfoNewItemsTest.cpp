// The instant window's new-item list: what the notifier hands it, merging, drawing, the hot
// row and what a click on each part of a row does.
#include "app/AlertWindow.h"
#include "app/InstantListNotifier.h"
#include "state/NewItem.h"
#include "tests/windows/InfoFixture.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoRankingPanel.h"

#include <QImage>

#include <algorithm>

namespace {

using testsupport::PaintRecorder;

class InfoNewItemsTest : public testsupport::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    Start();
  }

  static jubo::NewDiary Diary(int id, const wchar_t* title) {
    jubo::NewDiary diary;
    diary.date = {8, 7};
    diary.title = title;
    diary.id = id;
    diary.ownerId = 2001;
    diary.ownerName = L"はなこ";
    return diary;
  }

  static jubo::DetailTopic Topic(int id, int comments) {
    jubo::DetailTopic topic;
    topic.date = jubo::DateTime(2009, 8, 6, 10, 0);
    topic.title = L"集合場所";
    topic.topicId = id;
    topic.communityId = 41;
    topic.communityName = L"写真部";
    topic.commentCount = comments;
    return topic;
  }

  // A check's list copy with two diaries, a commented diary and a community post.
  static jubo::CHomeInfo FourItems() {
    jubo::CHomeInfo info;
    info.newMessageCount = 3;  // counters are no entries
    info.diaries = {Diary(11, L"旅行"), Diary(12, L"<b>x</b>")};
    jubo::NewDiaryComment commented;
    commented.date = {8, 5};
    commented.title = L"映画";
    commented.id = 13;
    commented.ownerId = 2002;
    commented.ownerName = L"じろう";
    commented.commentCount = 4;
    info.diaryComments = {commented};
    info.communityLogs = {jubo::CommunityLogOf(Topic(301, 12))};
    return info;
  }

  TStringGrid* Grid() const { return Form_Info->TabSheet_NewItem->StringGridNewItem; }

  // Where the shop panel stands: it moves on with most actions in the window.
  std::pair<const AmazonRanking*, int> PanelPlace() const {
    return {Form_Info->Panel_CM->currentRanking, Form_Info->Panel_CM->cmItemIndex};
  }
};

TEST_F(InfoNewItemsTest, ACheckResultBecomesRowsInItsOrderWithTheirColourMarks) {
  EXPECT_EQ(Grid()->RowCount(), 1);
  EXPECT_EQ(Column(Grid(), 1), std::vector<std::string>{"タイトル"});

  jubo::CInstantListNotifier notifier;
  notifier.NotifyHomeInfo(FourItems());
  EXPECT_EQ(Column(Grid(), 0), (std::vector<std::string>{"  月  日", "08月 07日", "08月 07日", "08月 05日", "08月 06日"}));
  EXPECT_EQ(Column(Grid(), 1), (std::vector<std::string>{"タイトル", "旅行(はなこ)", "<b>x</b>(はなこ)",
                                                         "映画(4) (じろう)", "集合場所(12) (写真部)"}));
  EXPECT_EQ(Column(Grid(), 2), (std::vector<std::string>{"", " ×", " ×", " ×", " ×"}));
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItemColors, (std::vector<std::uint32_t>{0, 0xFF00, 0xFF00, 0xFFFF, 0xFF}));
  // The date at least 55 wide (as its text needs), the " ×" 20, the title the rest.
  EXPECT_GE(Grid()->ColWidth(0), 55);
  EXPECT_EQ(Grid()->ColWidth(0) + Grid()->ColWidth(1), Grid()->ClientWidth() - 20);
  EXPECT_EQ(Grid()->ColWidth(2), 20);

  // The kind's mark at the right end of the date cell; the rest of the cell is white.
  const QImage shot = Grid()->viewport()->grab().toImage();
  const QRect cell = Grid()->visualRect(Grid()->model()->index(3, 0));
  EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()), QColor(255, 255, 0));
  EXPECT_EQ(shot.pixelColor(cell.right() - 4, cell.top() + 1), QColor(Qt::white));

  // A result without items adds nothing and leaves the rows as they are.
  notifier.NotifyHomeInfo(jubo::CHomeInfo{});
  EXPECT_EQ(Grid()->RowCount(), 5);
}

// Each date whole, left of its kind's mark; a title longer than its cell ends in "…" inside it.
TEST_F(InfoNewItemsTest, DatesShowWholeBesideTheirMarksAndLongTitlesAreElided) {
  jubo::NewDiary december = Diary(11, L"とても長い題名の日記はこの幅には入りきらないので最後が省略されるはずです");
  december.date = {12, 14};
  jubo::CHomeInfo info;
  info.diaries = {december, Diary(12, L"旅行")};
  jubo::CInstantListNotifier().NotifyHomeInfo(info);
  ExpectColumnShownWhole(Grid(), 0);

  const PaintRecorder painted(*Grid()->viewport());
  for (int row = 1; row <= 2; ++row) {
    SCOPED_TRACE(row);
    const QRect dateCell = Grid()->visualRect(Grid()->model()->index(row, 0));
    const auto mark = std::find_if(painted.fills.begin(), painted.fills.end(), [&](const PaintRecorder::Fill& fill) {
      return fill.colour == QColor(0, 255, 0) && dateCell.intersects(fill.rect.toRect());
    });
    ASSERT_NE(mark, painted.fills.end());
    EXPECT_LE(PaintedIn(painted, Grid(), 0, row).rect.right(), mark->rect.left());
    EXPECT_LE(mark->rect.right(), dateCell.right() + 1);
  }
  const PaintRecorder::Text longTitle = PaintedIn(painted, Grid(), 1, 1);
  EXPECT_TRUE(longTitle.text.startsWith(QStringLiteral("とても長い"))) << longTitle.text.toStdString();
  EXPECT_TRUE(longTitle.text.endsWith(QChar(0x2026))) << longTitle.text.toStdString();
  EXPECT_LE(longTitle.rect.right(), Grid()->visualRect(Grid()->model()->index(1, 1)).right() + 1);
  EXPECT_EQ(PaintedIn(painted, Grid(), 1, 2).text.toStdString(), "旅行(はなこ)");
}

TEST_F(InfoNewItemsTest, AReportOfAListedPostUpdatesItsRowInPlaceAndDiariesStandTwice) {
  jubo::CInstantListNotifier notifier;
  notifier.AddCommunityLogsToInstantList({Topic(301, 12), Topic(302, 1)});
  jubo::CHomeInfo diary;
  diary.diaries = {Diary(11, L"旅行")};
  notifier.NotifyHomeInfo(diary);
  notifier.AddCommunityLogsToInstantList({Topic(301, 15)});
  notifier.NotifyHomeInfo(diary);
  EXPECT_EQ(Column(Grid(), 1), (std::vector<std::string>{"タイトル", "集合場所(15) (写真部)", "集合場所(1) (写真部)",
                                                         "旅行(はなこ)", "旅行(はなこ)"}));
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 4u);
}

struct ClickCase {
  const char* name;
  int column;  // -1: below the last row
  int row;
  Qt::MouseButton button;
  bool removes;
  bool opens;
  bool movesPanel;
};

class InfoNewItemsClickTest : public InfoNewItemsTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(InfoNewItemsClickTest, AClickOpensOrRemovesAsItsPlaceSays) {
  const ClickCase& c = GetParam();
  ActivatePanel({5, 5});
  jubo::CInstantListNotifier notifier;
  notifier.NotifyHomeInfo(FourItems());
  Form_Alert->Alerts().NotifyAlert([] {
    AlertSummary summary;
    summary.newDiary = true;
    return summary;
  }());
  ASSERT_TRUE(Form_Alert->TrayMenu().PM_OKNotify->isVisible());
  const auto panelBefore = PanelPlace();

  if (c.column < 0) {
    ReleaseBelow(Grid());
  } else {
    Release(Grid(), c.column, c.row, c.button);
  }

  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), c.removes ? 3u : 4u);
  EXPECT_EQ(Grid()->RowCount(), c.removes ? 4 : 5);
  if (c.removes) {
    EXPECT_EQ(Column(Grid(), 1)[2], c.row == 2 ? "映画(4) (じろう)" : "<b>x</b>(はなこ)");
  }
  if (c.opens) {
    EXPECT_EQ(browser.Urls(), std::vector<std::string>{Service("/view_diary.pl?id=12&owner_id=2001")});
  } else {
    EXPECT_TRUE(browser.Urls().empty());
  }
  // Opening an entry acknowledges the alert.
  EXPECT_EQ(Form_Alert->TrayMenu().PM_OKNotify->isVisible(), !c.opens);
  EXPECT_EQ(PanelPlace() != panelBefore, c.movesPanel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoNewItemsClickTest,
    testing::Values(ClickCase{"TitleOpensAndRemoves", 1, 2, Qt::LeftButton, true, true, true},
                    ClickCase{"DateOpensAndRemoves", 0, 2, Qt::LeftButton, true, true, true},
                    ClickCase{"CrossOnlyRemoves", 2, 2, Qt::LeftButton, true, false, true},
                    ClickCase{"RightButtonDoesNothing", 1, 2, Qt::RightButton, false, false, false},
                    ClickCase{"HeaderDoesNothing", 1, 0, Qt::LeftButton, false, false, false},
                    ClickCase{"BelowTheRowsOnlyMovesThePanel", -1, 0, Qt::LeftButton, false, false, true}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// A row's page opens later (the browser or the desktop's handler decides): the row and the alert
// stay until it is known to have opened, and stay for good when it did not, which the popup says.
TEST_F(InfoNewItemsTest, ARowWhosePageDoesNotOpenStaysWithTheAlert) {
  jubo::CInstantListNotifier notifier;
  notifier.NotifyHomeInfo(FourItems());
  AlertSummary summary;
  summary.newDiary = true;
  Form_Alert->Alerts().NotifyAlert(summary);
  browser.HoldAnswers(true);

  Release(Grid(), 1, 2);
  EXPECT_EQ(browser.Urls(), std::vector<std::string>{Service("/view_diary.pl?id=12&owner_id=2001")});
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 4u);
  ASSERT_TRUE(browser.Answer(false));
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 4u);
  EXPECT_EQ(Column(Grid(), 1)[2], "<b>x</b>(はなこ)");
  EXPECT_TRUE(Form_Alert->TrayMenu().PM_OKNotify->isVisible());
  // Told as the popup's own link tells it.
  EXPECT_TRUE(Form_AlertWindow->isVisible());
  EXPECT_FALSE(Form_AlertWindow->Label_NoBrowser->isHidden());

  Release(Grid(), 1, 2);
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 4u);
  EXPECT_TRUE(Form_Alert->TrayMenu().PM_OKNotify->isVisible());
  // Meanwhile the row above goes by its cross: the page that opens still takes its own row.
  Release(Grid(), 2, 1);
  ASSERT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 3u);
  ASSERT_TRUE(browser.Answer(true));
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 2u);
  for (const std::string& title : Column(Grid(), 1)) EXPECT_NE(title, "<b>x</b>(はなこ)");
  EXPECT_FALSE(Form_Alert->TrayMenu().PM_OKNotify->isVisible());
}

TEST_F(InfoNewItemsTest, TheHotRowUnderlinesItsTitleAndShowsItInTheHint) {
  jubo::CInstantListNotifier notifier;
  notifier.NotifyHomeInfo(FourItems());
  Move(Grid(), 1, 2);
  EXPECT_EQ(Form_Info->TabSheet_NewItem->hotRow, 2);
  EXPECT_EQ(Grid()->CurrentRow(), 2);
  EXPECT_EQ(Grid()->Hint().toStdString(), "<b>x</b>(はなこ)");
  EXPECT_NE(Grid()->toolTip().toStdString().find("&lt;b&gt;x&lt;/b&gt;(はなこ)"), std::string::npos)
      << "shown as plain text";
  Move(Grid(), 2, 2);
  EXPECT_EQ(Form_Info->TabSheet_NewItem->hotRow, 0);
  EXPECT_EQ(Grid()->Hint().toStdString(), "新着情報");
  Move(Grid(), 0, 4);
  EXPECT_EQ(Form_Info->TabSheet_NewItem->hotRow, 4);
  EXPECT_EQ(Grid()->Hint().toStdString(), "集合場所(12) (写真部)");
}

}  // namespace
