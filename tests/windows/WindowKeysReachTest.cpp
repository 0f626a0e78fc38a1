// Controls of the message window, the log browser and the settings dialog that the keys reach:
// the seal of a received message, the visitor menu at the current row, and Tab through the
// settings page before OK and キャンセル. Keys go to the window as the window system delivers
// them, to whichever control has the focus.
#include "service/tables/FootprintTable.h"
#include "service/tables/UserTable.h"
#include "tests/windows/InfoFixture.h"
#include "tests/windows/ReceivedMessage.h"
#include "windows/FootprintListModel.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {

class WindowKeysReachTest : public testsupport::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    Start();
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
  }

  static void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }

  bool Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return PumpUntil([window] { return window->isActiveWindow(); });
  }

  TForm_Message* Received() {
    jubo::ReceiveMessage message = testsupport::AReceivedMessage();
    message.year = 2009;
    message.month = 8;
    message.day = 7;
    Form_Alert->ShowReceivedMessage(message);
    return MessageWindows().back();
  }
};

TEST_F(WindowKeysReachTest, EnterOrSpaceOpensASealedMessage) {
  OptionContainer->EnableSealReceiveMessage = true;
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& [key, modifiers] : keys) {
    SCOPED_TRACE(key);
    TForm_Message* window = Received();
    ASSERT_TRUE(Activate(window));
    ASSERT_TRUE(window->sealed);
    EXPECT_EQ(QApplication::focusWidget(), window->Right_Panel);
    Press(window, key, modifiers);
    EXPECT_FALSE(window->sealed);
    EXPECT_TRUE(window->Message_Panel->isVisible());
    EXPECT_EQ(window->Edit_Subject->text(), QStringLiteral("こんにちは"));
    // The keys go on to the body, which they scroll.
    EXPECT_EQ(QApplication::focusWidget(), window->MessageBody_Edit);
    window->close();
  }
}

// The link that reads the friend list again.
TEST_F(WindowKeysReachTest, TabReachesTheFriendListLinkAndEnterReadsTheList) {
  Form_Alert->PM_SendMessageClick();
  TForm_Message* window = MessageWindows().back();
  ASSERT_TRUE(Activate(window));
  for (int i = 0; i < 20 && QApplication::focusWidget() != window->Label_GetMyJubo; ++i) Press(window, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), window->Label_GetMyJubo);
  const std::size_t before = HandledCount(jubo::kWmReadMyJuboCommand);
  Press(window, Qt::Key_Return);
  EXPECT_TRUE(window->Label_GetMyJubo->isHidden());
  EXPECT_TRUE(PumpUntilHandled(jubo::kWmReadMyJuboCommand, std::chrono::seconds(20), before + 1));
}

// The menu key and Shift+F10 open the visitor menu of the list that has the focus, at its
// current row, as the right button does there; the menu's keys then open that visitor's page.
TEST_F(WindowKeysReachTest, TheMenuKeyOpensTheVisitorMenuAtTheCurrentRow) {
  jubo::FootprintList visits;
  visits.visits = {{L"いち", 7, 2009, 8, 8, 9, 0}, {L"に", 8, 2009, 8, 8, 10, 0}};
  ASSERT_TRUE(jubo::FootprintTable::Store(visits, nullptr));
  jubo::CMyJubos friends;
  friends.items = {{7, L"いち"}};
  ASSERT_TRUE(jubo::UserTable::StoreAll(friends));
  TForm_LogBrowser* browserWindow = Form_LogBrowser;
  ASSERT_TRUE(Activate(browserWindow));
  struct Case {
    const char* name;
    int mode;
    bool table;  // the menu of the table, else of the category list
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {
      {"table, menu key", TForm_LogBrowser::kByDate, true, Qt::Key_Menu, Qt::NoModifier},
      {"table, Shift+F10", TForm_LogBrowser::kByCount, true, Qt::Key_F10, Qt::ShiftModifier},
      {"visitors, menu key", TForm_LogBrowser::kByPerson, false, Qt::Key_Menu, Qt::NoModifier},
      {"visitors, Shift+F10", TForm_LogBrowser::kByPerson, false, Qt::Key_F10, Qt::ShiftModifier},
  };
  QListWidget* categories = browserWindow->ListBox_FootprintTypeList;
  QTreeView* table = browserWindow->ListView_Footprint;
  QMenu* menu = browserWindow->PopupMenu_ShowJubo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    browserWindow->ComboBox_FootprintType->setCurrentIndex(c.mode);
    browserWindow->ComboBox_FootprintType->activated(c.mode);
    // The first category ("今日", "1" or the first visitor) chosen with the keys.
    categories->setFocus();
    Press(browserWindow, Qt::Key_Home);
    Press(browserWindow, Qt::Key_Space);
    ASSERT_TRUE(categories->item(0)->isSelected());
    QAbstractItemView* list = categories;
    if (c.table) {
      Press(browserWindow, Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), table);
      ASSERT_EQ(table->model()->rowCount(), 2);
      Press(browserWindow, Qt::Key_Down);
      Press(browserWindow, Qt::Key_Down);  // the second row
      list = table;
    }
    const QRect row = list->visualRect(list->currentIndex());
    ASSERT_TRUE(row.isValid());
    Press(browserWindow, c.key, c.modifiers);
    ASSERT_TRUE(menu->isVisible());
    const QRect rowOnScreen(list->viewport()->mapToGlobal(row.topLeft()), row.size());
    EXPECT_LE(std::abs(menu->y() - rowOnScreen.bottom()), row.height()) << "the menu opens at the current row";
    EXPECT_TRUE(rowOnScreen.left() <= menu->x() && menu->x() <= rowOnScreen.right());
    // The first item opens the visitor's top page.
    const std::size_t opened = browser.Urls().size();
    Press(browserWindow, Qt::Key_Down);
    Press(browserWindow, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(browser.Urls().size(), opened + 1);
    const auto visitor = c.table ? browserWindow->FootprintRows->Row(table->currentIndex().row()).data
                                 : browserWindow->personIds.at(0);
    EXPECT_EQ(browser.Urls().back(), Service("/show_friend.pl?id=" + std::to_string(visitor)));
  }
}

// Tab goes from the tabs through the fields of the page shown, then to OK and キャンセル, and
// back to the tabs; the arrow keys on the tabs choose the page.
TEST_F(WindowKeysReachTest, TabGoesThroughThePagesFieldsBeforeOkAndCancel) {
  TForm_Setting* dialog = Form_Setting;
  ASSERT_TRUE(Activate(dialog));
  QTabBar* tabs = dialog->Setting_PageControl->tabBar();
  for (int i = 0; i < 40 && QApplication::focusWidget() != tabs; ++i) Press(dialog, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), tabs);
  for (int page = 0; page < tabs->count(); ++page) {
    SCOPED_TRACE(tabs->tabText(page).toStdString());
    if (page > 0) Press(dialog, Qt::Key_Right);
    ASSERT_EQ(dialog->Setting_PageControl->currentIndex(), page);
    QWidget* shown = dialog->Setting_PageControl->currentWidget();
    std::vector<QWidget*> stops;
    for (Press(dialog, Qt::Key_Tab); QApplication::focusWidget() != tabs && stops.size() < 40;
         Press(dialog, Qt::Key_Tab)) {
      stops.push_back(QApplication::focusWidget());
    }
    ASSERT_GE(stops.size(), 3u);
    EXPECT_EQ(stops[stops.size() - 2], dialog->Button_OK);
    EXPECT_EQ(stops.back(), dialog->Button_Cancel);
    for (std::size_t i = 0; i + 2 < stops.size(); ++i) {
      EXPECT_TRUE(shown->isAncestorOf(stops[i])) << "stop " << i << ": " << stops[i]->metaObject()->className();
    }
  }
  dialog->hide();
}

}  // namespace
