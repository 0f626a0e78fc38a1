// The instant window's inbox page on a stand-in main form, without the worker or the site: the
// page asks for its first page and waits, shows what the main form hands over, asks for the
// message of a clicked row and for the next page, and leaves a list whose read is pending alone.
#include "platform/qt/QtMessageSink.h"
#include "tests/QtApplication.h"
#include "tests/windows/FakeMainForm.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoUnit.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::InboxMessage;

class InboxOnFakeMainForm : public testing::Test {
 protected:
  void SetUp() override { window.show(); }

  static void Click(QWidget* widget, const QPoint& at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  }
  void ChoosePage(TTabSheet* page) {
    TPageTabBar* tabs = window.PageControl_Center->Tabs();
    Click(tabs, tabs->tabRect(window.PageControl_Center->indexOf(page)).center());
  }
  void ClickRow(int row) { Click(Grid()->viewport(), Grid()->CellCentre(1, row)); }
  void ClickLabel(TPanel* label) { Click(label, label->rect().center()); }
  TStringGrid* Grid() const { return window.TabSheet_ReceiveMessages->StringGrid_ReceiveMessages; }

  // What the main form does when the read is done: the result in the window's list and flag,
  // then the call-back.
  void CompleteRead(std::vector<jubo::MessageListItem> messages, bool hasNext) {
    mainForm.CompleteInboxRead(std::move(messages), hasNext);
    window.TabSheet_ReceiveMessages->OnInboxListRead(1);
  }

  testing_support::QtApplication application;
  platform::QtMessageSink sink;
  testsupport::FakeMainForm mainForm;
  TForm_Info window{sink, mainForm};
};

TEST_F(InboxOnFakeMainForm, ShowsWhatTheMainFormHandsOverAndAsksForWhatIsClicked) {
  ChoosePage(window.TabSheet_ReceiveMessages);
  EXPECT_EQ(mainForm.inboxPagesAsked, std::vector<int>{1});
  EXPECT_EQ(Grid()->Cells(1, 1).toStdString(), "リスト取得中");
  EXPECT_FALSE(window.TabSheet_ReceiveMessages->Label_InBoxUpdate->isEnabled()) << "the labels wait for the read";

  CompleteRead(
      {InboxMessage(L"a1", L"いちろう", L"こんにちは", 3), InboxMessage(L"b2", L"<b>じろう</b>", L"お知らせ", 4)},
      true);
  ASSERT_EQ(Grid()->RowCount(), 3);
  EXPECT_EQ(Grid()->Cells(0, 1).toStdString(), "いちろう");
  EXPECT_EQ(Grid()->Cells(0, 2).toStdString(), "<b>じろう</b>");
  EXPECT_EQ(Grid()->Cells(1, 2).toStdString(), "お知らせ");
  EXPECT_EQ(Grid()->Cells(2, 2).toStdString(), "08月04日");
  EXPECT_TRUE(window.TabSheet_ReceiveMessages->Label_InBoxUpdate->isEnabled());
  EXPECT_TRUE(window.TabSheet_ReceiveMessages->Label_InBoxPrev->isHidden());
  EXPECT_FALSE(window.TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());

  ClickRow(2);
  EXPECT_EQ(mainForm.messagesRead, std::vector<std::wstring>{L"b2"});
  ClickLabel(window.TabSheet_ReceiveMessages->Label_InBoxNext);
  EXPECT_EQ(mainForm.inboxPagesAsked, (std::vector<int>{1, 2}));
}

TEST_F(InboxOnFakeMainForm, AListWhoseReadIsPendingIsLeftAloneUntilItsResultComes) {
  ChoosePage(window.TabSheet_ReceiveMessages);
  CompleteRead({InboxMessage(L"a1", L"いちろう", L"一頁目", 3)}, true);
  ClickLabel(window.TabSheet_ReceiveMessages->Label_InBoxNext);
  ASSERT_TRUE(mainForm.InboxListPending());

  ClickRow(1);
  EXPECT_TRUE(mainForm.messagesRead.empty()) << "a click on a list being read does nothing";
  ClickLabel(window.TabSheet_ReceiveMessages->Label_InBoxUpdate);
  // Chosen again while its read is pending, the page keeps its page number; the main form
  // refuses the request.
  ChoosePage(window.TabSheet_Footprint);
  ChoosePage(window.TabSheet_ReceiveMessages);
  EXPECT_EQ(mainForm.inboxPagesAsked, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(window.TabSheet_ReceiveMessages->inboxPage, 2);

  CompleteRead({InboxMessage(L"c3", L"さぶろう", L"二頁目", 5)}, false);
  EXPECT_EQ(Grid()->Cells(1, 1).toStdString(), "二頁目");
  EXPECT_FALSE(window.TabSheet_ReceiveMessages->Label_InBoxPrev->isHidden());
  EXPECT_TRUE(window.TabSheet_ReceiveMessages->Label_InBoxNext->isHidden());
  ClickRow(1);
  EXPECT_EQ(mainForm.messagesRead, std::vector<std::wstring>{L"c3"});
}

}  // namespace
