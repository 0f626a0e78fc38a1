// The inbox and visitor pages built alone on a stand-in main form, without the window around
// them: each asks for its list when its update link is clicked, shows what the read handed
// over, opens what a clicked row names, and tells of every user action (the window moves its
// shop panel on with them).
#include "state/TempInfoContainerUnit.h"
#include "tests/QtApplication.h"
#include "tests/windows/FakeMainForm.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::InboxMessage;

// Builds one visit at a fixed day and minute with the given hour. For example, hour 10 gives the
// cell "2026年08月07日10:05" that the visitor test expects.
jubo::FootprintUser Visit(const wchar_t* name, int userId, int hour) {
  return jubo::FootprintUser{name, userId, 2026, 8, 7, hour, 5};
}

// Each test gets its own application and main form, and the pages under test are built on that
// form. userActions counts every user action a page reports through SetOnUserAction.
class InfoPageAlone : public testing::Test {
 protected:
  // The callback is set before the page is shown, so every click counts. The fixed size gives the
  // grids real cells to click.
  void Show(TInfoPage& page) {
    page.SetOnUserAction([this] { ++userActions; });
    page.resize(258, 300);
    page.show();
  }
  static void Click(QWidget* widget, const QPoint& at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  }
  static void ClickLabel(TPanel* label) { Click(label, label->rect().center()); }
  // Mouse events on a grid land on its viewport, so the click goes there, at the centre of the
  // cell.
  static void ClickRow(TStringGrid* grid, int column, int row) {
    Click(grid->viewport(), grid->CellCentre(column, row));
  }
  static std::string Cell(const TStringGrid* grid, int column, int row) {
    return grid->Cells(column, row).toStdString();
  }

  // Declared first, so it is built before mainForm and any page and destroyed after them.
  testing_support::QtApplication application;
  testsupport::FakeMainForm mainForm;
  int userActions = 0;
};

TEST_F(InfoPageAlone, TheInboxPageAsksForItsListShowsItAndReadsTheClickedMessage) {
  TInboxPage page(mainForm);
  Show(page);
  TStringGrid* grid = page.StringGrid_ReceiveMessages;

  // The update label asks the main form for page 1, puts the waiting text in the subject cell and
  // disables itself until the read is handed over.
  ClickLabel(page.Label_InBoxUpdate);
  EXPECT_EQ(mainForm.inboxPagesAsked, std::vector<int>{1});
  EXPECT_EQ(Cell(grid, 1, 1), "リスト取得中");
  EXPECT_FALSE(page.Label_InBoxUpdate->isEnabled()) << "the labels wait for the read";

  mainForm.CompleteInboxRead(
      {InboxMessage(L"a1", L"いちろう", L"こんにちは", 3), InboxMessage(L"b2", L"<b>じろう</b>", L"お知らせ", 4)},
      true);
  // Told that the read ended, the page lays out the header plus the two messages, giving three
  // rows. The last InboxMessage argument, 4, shows as "08月04日".
  page.OnInboxListRead(1);
  ASSERT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(Cell(grid, 0, 1), "いちろう");
  EXPECT_EQ(Cell(grid, 0, 2), "<b>じろう</b>");
  EXPECT_EQ(Cell(grid, 1, 2), "お知らせ");
  EXPECT_EQ(Cell(grid, 2, 2), "08月04日");
  EXPECT_TRUE(page.Label_InBoxUpdate->isEnabled());
  EXPECT_FALSE(page.Label_InBoxNext->isHidden());

  // Row 2 is the second message, so its id b2 is what gets read.
  ClickRow(grid, 1, 2);
  EXPECT_EQ(mainForm.messagesRead, std::vector<std::wstring>{L"b2"});
  ClickLabel(page.Label_InBoxNext);
  EXPECT_EQ(mainForm.inboxPagesAsked, (std::vector<int>{1, 2}));
  // Three actions: the update click, the row click and the next click.
  EXPECT_EQ(userActions, 3);
}

TEST_F(InfoPageAlone, TheVisitorPageAsksForItsListShowsItAndOpensTheClickedVisitor) {
  TTempInfoContainer state;
  // The page reads its visits from this global, so it must point at the local state before the
  // page is built.
  TempInfoContainer = &state;
  TFootprintPage page(mainForm);
  Show(page);
  TStringGrid* grid = page.StringGrid_Footprint;

  ClickLabel(page.Label_UpdateFootprint);
  EXPECT_EQ(mainForm.footprintReads, 1);
  EXPECT_EQ(Cell(grid, 0, 0), "リスト取得中");

  state.Footprints.totalAccesses = 12;
  state.Footprints.visits = {Visit(L"はなこ", 801, 10), Visit(L"<b>たろう</b>", 802, 9)};
  page.OnFootprintListRead(1);
  EXPECT_EQ(page.Panel_AccessCount->Caption().toStdString(), "アクセス数 : 12");
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(Cell(grid, 0, 0), "2026年08月07日10:05");
  EXPECT_EQ(Cell(grid, 1, 0), "はなこ");
  EXPECT_EQ(Cell(grid, 1, 1), "<b>たろう</b>");

  ClickRow(grid, 1, 1);
  ASSERT_EQ(mainForm.urls.size(), 1u);
  EXPECT_TRUE(mainForm.urls[0].ends_with("/show_friend.pl?id=802")) << mainForm.urls[0];
  // Two actions: the update click and the row click.
  EXPECT_EQ(userActions, 2);
}

}  // namespace
