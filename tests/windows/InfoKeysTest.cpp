// The instant window by the keyboard alone: Tab reaches every control in order, the arrow keys
// choose the pages and the rows, and Enter or Space does on a control what a click does. Keys go
// to the window as the window system delivers them, to whichever control has the focus.
#include "app/InstantListNotifier.h"
#include "service/tables/DiaryDraftTable.h"
#include "tests/windows/InfoFixture.h"
#include "tests/windows/InstantTabCycle.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/Favourites.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/Messages.h"
#include "tools/standin/Visitors.h"
#include "windows/DiaryPublisherUnit.h"
#include "windows/InfoCommunityPage.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoFootprintPage.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoSearchBox.h"
#include "windows/SearchLinks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>
#include <map>

namespace {

// Seeds the site model, starts the program with the periodic checks off, fills the shop panel and
// starts each test with the focus in the search box.
class InfoKeysTest : public testsupport::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    // The model is filled before Start, so the window's first reads already find these entries.
    site.WithModel([](standin::Model& model) {
      standin::InboxMessage message;
      message.id = "f100";
      message.senderId = 501;
      message.senderName = "送り主";
      message.subject = "件名";
      message.received = {2009, 8, 1, 9, 30};
      message.state = standin::MessageState::Opened;
      model.Part<standin::Messages>().inbox.push_back(message);
      // The ten extra messages are dated July, older than the first, and with it make eleven.
      for (int i = 1; i <= 10; ++i) {  // a second page
        message.id = "f" + std::to_string(100 + i);
        message.subject = "件名" + std::to_string(i);
        message.received = {2009, 7, i, 9, 30};
        model.Part<standin::Messages>().inbox.push_back(message);
      }
      // Two favourites, the later login first; the arrow-key test opens the second.
      auto& users = model.Part<standin::Favourites>().users;
      users.push_back({611, "ともだち", {2009, 8, 8, 12, 0}});
      users.push_back({612, "しりあい", {2009, 8, 1, 12, 0}});
      model.Part<standin::Visitors>() = {3, {{{2009, 8, 8, 11, 5}, 701, "ひとり"}, {{2009, 8, 7, 3, 0}, 702, "ふたり"}}};
      // The friend's diary the arrow-key test opens with no Down press.
      model.Part<standin::FriendDiaries>().entries.push_back({3001, 801, "たろう", "夏休み", {2009, 8, 7, 10, 5}});
      // The post is reused: the second copy changes only the id, kind, title and date, so both
      // belong to community 7.
      standin::CommunityPost post;
      post.id = 4001;
      post.communityId = 7;
      post.communityName = "猫の会";
      post.kind = standin::PostKind::Event;
      post.title = "集会";
      post.posted = {2009, 8, 7, 20, 0};
      post.authorId = 900;
      post.authorName = "投稿者";
      post.body = "本文";
      model.Part<standin::CommunityPosts>().posts.push_back(post);
      post.id = 4002;
      post.kind = standin::PostKind::Topic;
      post.title = "雑談";
      post.posted = {2009, 8, 6, 19, 0};
      model.Part<standin::CommunityPosts>().posts.push_back(post);
    });
    // Started only after the model is filled.
    Start();
    // Only the window's own reads: no check opens a window over it meanwhile.
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    // The community's id matches the posts' communityId, so its topic list finds them.
    OptionContainer->Communities.items = {jubo::CommunityItem(7, false)};
    OptionContainer->Communities.items[0].name = L"猫の会";
    // The shop panel shows products from the start, its next link among them.
    ActivatePanel({5, 5});
    // The tick is called directly so the products show before the first key.
    Form_Info->Panel_CM->Timer_UpdateCMTimer();
    // Keys are sent to the window handle, so the window must be active before anything is pressed.
    Form_Info->activateWindow();
    ASSERT_TRUE(PumpUntil([] { return Form_Info->isActiveWindow(); }));
    // The search box is where the Tab cycle starts and where the typed words go.
    Form_Info->FocusSearchBox();
    NameControls();
  }

  // The key goes to the window, not a widget, so the window system routes it to the focused
  // control as a user's key would be.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Form_Info->windowHandle(), key, modifiers);
  }

  static QWidget* Focused() { return QApplication::focusWidget(); }

  // An unnamed control reports its class name, and no focus reports "nothing", so a failure still
  // shows where the focus went.
  std::string Name(const QWidget* control) const {
    const auto found = names_.find(control);
    if (found != names_.end()) return found->second;
    return control ? control->metaObject()->className() : "nothing";
  }

  std::string FocusedName() const { return Name(Focused()); }

  // Tab, as a person would, until the named control has the focus; false when Tab never gets there.
  bool TabTo(const std::string& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The 60-press cap ends the loop when Tab never reaches the name; Shift makes it walk
    // backwards.
    for (int i = 0; i < 60 && FocusedName() != name; ++i) Press(Qt::Key_Tab, modifiers);
    return FocusedName() == name;
  }

  // The controls Tab stops at from the focus on, up to the named one (not included).
  std::vector<std::string> StopsUntil(const std::string& end) {
    std::vector<std::string> stops;
    // The first Tab is pressed before the check, so the starting control is not recorded; the end
    // control is not included and 60 stops caps the walk.
    for (Press(Qt::Key_Tab); FocusedName() != end && stops.size() < 60; Press(Qt::Key_Tab)) {
      stops.push_back(FocusedName());
    }
    return stops;
  }

  // The key pressed, then the read it starts waited for.
  bool PressAndWait(Qt::Key key, std::uint32_t message) {
    // The count before the key, so only a read the key itself starts can satisfy the wait.
    const std::size_t before = HandledCount(message);
    Press(key);
    return PumpUntilHandled(message, std::chrono::seconds(20), before + 1);
  }

  // The page chosen, then the read it starts waited for.
  bool ChooseAndWait(TTabSheet* page, std::uint32_t message) {
    // As PressAndWait, with the page chosen in code instead of by a key.
    const std::size_t before = HandledCount(message);
    Form_Info->PageControl_Center->SetActivePage(page);
    return PumpUntilHandled(message, std::chrono::seconds(20), before + 1);
  }

 private:
  // The other pages' controls, then the first page's (the Tab cycle's).
  void NameControls() {
    TDiaryPage* diary = Form_Info->TabSheet_DiaryDraft;
    TCommunityPage* community = Form_Info->TabSheet_Community;
    // These names are entered first; emplace below does not overwrite them, so a control listed
    // both here and in the Tab cycle keeps this name.
    names_ = {
        {Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages, "inbox"},
        {Form_Info->TabSheet_ReceiveMessages->Label_InBoxPrev, "inbox 前を表示"},
        {Form_Info->TabSheet_ReceiveMessages->Label_InBoxUpdate, "inbox 一覧更新"},
        {Form_Info->TabSheet_ReceiveMessages->Label_InBoxNext, "inbox 次を表示"},
        {Form_Info->TabSheet_LoginTime->StringGrid_LastLoginTime, "last logins"},
        {Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimePrev, "last logins 前を表示"},
        {Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTime, "last logins 一覧更新"},
        {Form_Info->TabSheet_LoginTime->Label_UpdateLastLoginTimeNext, "last logins 次を表示"},
        {Form_Info->TabSheet_Footprint->StringGrid_Footprint, "visitors"},
        {Form_Info->TabSheet_Footprint->Label_UpdateFootprint, "visitors 一覧更新"},
        {diary->PageControl_Diary->Tabs(), "diary tabs"},
        {diary->StringGrid_MyJuboNewDiary, "friends' diaries"},
        {diary->StringGrid_MyJuboDiaryCommnet, "commented diaries"},
        {diary->StringGrid_DiaryComment, "comments"},
        {diary->StringGrid_MyDiaryList, "own diaries"},
        {diary->StringGrid_DiaryDraft, "drafts"},
        {diary->Panel_WriteDiary, "日記執筆"},
        {community->PageControl_Community->Tabs(), "community tabs"},
        {community->StringGrid_NewTopics, "newest posts"},
        {community->ComboBox_CommunityList, "communities"},
        {community->StringGrid_CommunityTopics, "community topics"},
    };
    for (const auto& [control, name] : testsupport::InstantTabCycle()) names_.emplace(control, name);
  }

  std::map<const QWidget*, std::string> names_;
};

// From the search box, as many Tabs as the cycle has stops lead back to its first; as many
// Shift+Tabs then visit the stops in reverse, ending at the first again.
TEST_F(InfoKeysTest, TabReachesEveryControlInOrderAndShiftTabGoesBack) {
  std::vector<std::string> cycle;
  for (const auto& [control, name] : testsupport::InstantTabCycle()) cycle.push_back(name);
  std::vector<std::string> forward = {FocusedName()};
  for (std::size_t stop = 0; stop < cycle.size(); ++stop) {
    Press(Qt::Key_Tab);
    forward.push_back(FocusedName());
  }
  std::vector<std::string> expected = cycle;
  expected.push_back(cycle.front());
  EXPECT_EQ(forward, expected);

  std::vector<std::string> backward;
  for (std::size_t stop = 0; stop < cycle.size(); ++stop) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    backward.push_back(FocusedName());
  }
  EXPECT_EQ(backward, std::vector<std::string>(cycle.rbegin(), cycle.rend()));
}

// Each page chosen with the arrow keys on its tabs; Tab then reaches its controls, in their
// order, between the tabs and the link buttons.
TEST_F(InfoKeysTest, TheArrowKeysChooseThePagesWhoseControlsTabReaches) {
  struct Case {
    const char* page;
    const char* from;  // the tabs that have the focus
    std::vector<Qt::Key> keys;
    // The reads the keys must start, each waited for in turn.
    std::vector<std::uint32_t> reads;
    std::vector<std::string> stops;
  };
  // The cases run in order, each starting from where the previous one left the focus; the last
  // page starts no read of its own.
  const Case cases[] = {
      {"受信",
       "page tabs",
       {Qt::Key_Right},
       {jubo::kWmReadInboxMessageListCommand},
       {"inbox", "inbox 一覧更新", "inbox 次を表示"}},
      {"時間",
       "page tabs",
       {Qt::Key_Right},
       {jubo::kWmReadLastLoginTimeCommand},
       {"last logins", "last logins 一覧更新"}},
      {"足跡", "page tabs", {Qt::Key_Right}, {jubo::kWmReadFootprintCommand}, {"visitors", "visitors 一覧更新"}},
      {"日記", "page tabs", {Qt::Key_Right}, {jubo::kWmReadNewJuboDiaryListCommand}, {"diary tabs", "friends' diaries"}},
      {"下書",
       "diary tabs",
       {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
       {jubo::kWmReadDiaryResListCommand, jubo::kWmReadCommnetListCommand, jubo::kWmReadMyDiaryListCommand},
       {"drafts", "日記執筆"}},
      {"コミュ",
       "page tabs",
       {Qt::Key_Right},
       {jubo::kWmReadTopicListForInfoCommand},
       {"community tabs", "newest posts"}},
      {"ﾄﾋﾟｯｸ", "community tabs", {Qt::Key_Right}, {}, {"communities", "community topics"}},
  };
  // Forward to the page tabs first; every case after that returns to its tabs backwards.
  ASSERT_TRUE(TabTo("page tabs"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Back from the link buttons to the tabs.
    ASSERT_TRUE(TabTo(c.from, Qt::ShiftModifier));
    std::vector<std::size_t> before;
    // Each read's count is taken before any key, so the waits below each need a read started by
    // these keys.
    for (std::uint32_t read : c.reads) before.push_back(HandledCount(read));
    for (Qt::Key key : c.keys) Press(key);
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      ASSERT_TRUE(PumpUntilHandled(c.reads[i], std::chrono::seconds(20), before[i] + 1));
    }
    // After the arrow keys the focus is still on a tab bar, whose current tab must be the case's
    // page.
    auto* tabs = dynamic_cast<QTabBar*>(Focused());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), c.page);
    // Tab then walks the page's own controls until the menu button.
    EXPECT_EQ(StopsUntil("メニュー"), c.stops);
  }
}

// Enter or Space on a button or a link does what a click on it does.
TEST_F(InfoKeysTest, EnterAndSpaceOnAButtonOrLinkDoWhatAClickDoes) {
  // The typed word goes into the search box, which has the focus from SetUp.
  for (char c : std::string("abc")) QTest::keyClick(Form_Info->windowHandle(), c);
  const std::string shop = "http://" + ShopLinkHost();
  struct Case {
    const char* control;
    Qt::Key key;
    std::function<std::string()> opens;  // the page opened, or null
  };
  // Each case tabs forward from the previous control, so the list follows the Tab order.
  const Case cases[] = {
      {"Google", Qt::Key_Return,
       [] { return std::string("http://") + WebSearchHost + "/search?hl=ja&lr=lang_ja&q=abc"; }},
      {"Amazon", Qt::Key_Space,
       [&] {
         return shop + "/exec/obidos/external-search?tag=" + AssociateTag +
                "&encoding-string-jp=%E6%97%A5%E6%9C%AC%E8%AA%9E&index=blended&keyword=abc";
       }},
      {"楽天市場", Qt::Key_Enter,
       [] {
         return std::string("http://") + SecondShopAffiliateHost + "/c/" + SecondShopAffiliateID +
                "/?sv=2&p=0&sitem=abc";
       }},
      {"コミュニティー", Qt::Key_Return,
       [&] { return Service("/search_community.pl?sort=date&submit=main&category_id=0&keyword=abc"); }},
      {"日記", Qt::Key_Space, [&] { return Service("/search_diary.pl?keyword=abc"); }},
      {"アルバム", Qt::Key_Return, [&] { return Service("/search_album.pl?submit=search&type=pho&keyword=abc"); }},
      {"shop thumbnail", Qt::Key_Return, [] { return Form_Info->Panel_CM->cmItemURL; }},
      {"shop category", Qt::Key_Space,
       [&] {
         return shop + "/exec/obidos/redirect?link_code=ur2&tag=" + AssociateTag +
                "&camp=247&creative=1211&path=tg%2Ftopsellers%2Ftopsellers%2F-%2Fmain%2F";
       }},
      {"shop title", Qt::Key_Return, [] { return Form_Info->Panel_CM->cmItemURL; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(TabTo(c.control));
    // The expected page is read after the focus arrives and before the key, when the shop item
    // shown is the one the key opens.
    const std::string expected = c.opens();
    const std::size_t opened = browser.Urls().size();
    Press(c.key);
    // Exactly one page per key.
    ASSERT_EQ(browser.Urls().size(), opened + 1);
    EXPECT_EQ(browser.Urls().back(), expected);
  }

  // The shop panel's next link moves it on.
  ASSERT_TRUE(TabTo("shop next"));
  const int index = Form_Info->Panel_CM->cmItemIndex;
  Press(Qt::Key_Space);
  // Space on the next link advances the shown item by one.
  EXPECT_EQ(Form_Info->Panel_CM->cmItemIndex, index + 1);

  // The message button opens a new message window; the menu button the tray menu.
  ASSERT_TRUE(TabTo("メッセージ"));
  Press(Qt::Key_Return);
  ASSERT_EQ(MessageWindows().size(), 1u);
  // Once the message window closes, the main window is activated again, as keys reach only the
  // active window.
  MessageWindows()[0]->close();
  Form_Info->activateWindow();
  ASSERT_TRUE(PumpUntil([] { return Form_Info->isActiveWindow(); }));
  ASSERT_TRUE(TabTo("メニュー"));
  Press(Qt::Key_Space);
  EXPECT_TRUE(Form_Alert->TrayMenu().isVisible());
  Press(Qt::Key_Escape);  // the menu has the keys now
  EXPECT_FALSE(Form_Alert->TrayMenu().isVisible());
}

// The community button's menu (the search by member count), by the menu key or Shift+F10.
TEST_F(InfoKeysTest, TheMenuKeyOpensTheCommunityButtonsMenu) {
  for (char c : std::string("abc")) QTest::keyClick(Form_Info->windowHandle(), c);
  // The menu key and Shift+F10, each tried in turn.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> menuKeys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                                {Qt::Key_F10, Qt::ShiftModifier}};
  for (const auto& [key, modifiers] : menuKeys) {
    SCOPED_TRACE(key);
    // Each pass tabs to the button again, since the menu took the focus.
    ASSERT_TRUE(TabTo("コミュニティー"));
    Press(key, modifiers);
    QMenu* menu = Form_Info->PanelSearch->PopupMenu_ComuSearch;
    ASSERT_TRUE(menu->isVisible());
    // Down and Return pick the menu entry, which closes the menu and opens the member-count
    // search.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_FALSE(browser.Urls().empty());
    EXPECT_EQ(browser.Urls().back(), Service("/search_community.pl?sort=member&submit=main&category_id=0&keyword=abc"));
  }
}

// In a list the arrow keys move the row and Enter opens it, as a click on the row does.
TEST_F(InfoKeysTest, TheArrowKeysMoveTheRowAndEnterOpensIt) {
  // Add returns the new draft's id, positive on success.
  ASSERT_GT(jubo::DiaryDraftTable::Add(L"古い下書き", {'a'}, jubo::DateTime(2009, 8, 1, 9, 5), 0), 0);
  ASSERT_GT(jubo::DiaryDraftTable::Add(L"新しい下書き", {'b'}, jubo::DateTime(2009, 8, 3, 21, 40), 0), 0);
  // Two home diaries with ids 11 and 12 from one owner, handed to the new-items list.
  jubo::CHomeInfo found;
  for (int id : {11, 12}) {
    jubo::NewDiary diary;
    diary.date = {8, 7};
    diary.title = L"旅行";
    diary.id = id;
    diary.ownerId = 2001;
    diary.ownerName = L"はなこ";
    found.diaries.push_back(diary);
  }
  jubo::CInstantListNotifier().NotifyHomeInfo(found);
  TDiaryPage* diary = Form_Info->TabSheet_DiaryDraft;
  TCommunityPage* community = Form_Info->TabSheet_Community;
  struct Case {
    const char* grid;
    std::function<void()> choose;  // the page shown, its list read
    int downs;
    std::string opens;  // the page opened
  };
  // Worked through: two Downs in new items reach the diary with id 12; one Down reaches the second
  // favourite, the second visitor and the older post; the friends' diaries open their only entry.
  const Case cases[] = {
      {"new items", [] { Form_Info->PageControl_Center->SetActivePage(Form_Info->TabSheet_NewItem); }, 2,
       Service("/view_diary.pl?id=12&owner_id=2001")},
      {"last logins",
       [&] {
         ASSERT_TRUE(ChooseAndWait(Form_Info->TabSheet_LoginTime, jubo::kWmReadLastLoginTimeCommand));
       },
       1, Service("/show_friend.pl?id=612")},
      {"visitors",
       [&] {
         ASSERT_TRUE(ChooseAndWait(Form_Info->TabSheet_Footprint, jubo::kWmReadFootprintCommand));
       },
       1, Service("/show_friend.pl?id=702")},
      {"friends' diaries",
       [&] {
         ASSERT_TRUE(ChooseAndWait(diary, jubo::kWmReadNewJuboDiaryListCommand));
       },
       0, Service("/view_diary.pl?id=3001&owner_id=801")},
      {"newest posts",
       [&] {
         ASSERT_TRUE(ChooseAndWait(community, jubo::kWmReadTopicListForInfoCommand));
       },
       1, Service("/view_bbs.pl?id=4002&comm_id=7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    // Each page is chosen and its read waited for before its grid is tabbed to.
    c.choose();
    ASSERT_TRUE(TabTo(c.grid));
    for (int i = 0; i < c.downs; ++i) Press(Qt::Key_Down);
    const std::size_t opened = browser.Urls().size();
    Press(Qt::Key_Return);
    ASSERT_EQ(browser.Urls().size(), opened + 1);
    EXPECT_EQ(browser.Urls().back(), c.opens);
  }
  // Two entries were notified and one opened, leaving one.
  EXPECT_EQ(Form_Info->TabSheet_NewItem->newItems.size(), 1u) << "the opened entry leaves the list";

  // The topics of the community chosen with the arrow keys.
  Form_Info->PageControl_Center->SetActivePage(community);
  // The topics tab, where the community box and its topic grid are.
  community->PageControl_Community->SetActivePage(community->TabSheet_CommunityTopic);
  ASSERT_TRUE(TabTo("communities"));
  // Down in the box chooses the community, which starts the read of its topics.
  ASSERT_TRUE(PressAndWait(Qt::Key_Down, jubo::kWmReadTopicBBSListCommand));
  ASSERT_TRUE(TabTo("community topics"));
  Press(Qt::Key_Return);
  EXPECT_EQ(browser.Urls().back(), Service("/view_bbs.pl?id=4002&comm_id=7"));

  // The message chosen in the inbox opens in a message window.
  ASSERT_TRUE(ChooseAndWait(Form_Info->TabSheet_ReceiveMessages, jubo::kWmReadInboxMessageListCommand));
  ASSERT_TRUE(TabTo("inbox"));
  Press(Qt::Key_Down);
  // Enter starts the message's read; the window opens once it is handled.
  ASSERT_TRUE(PressAndWait(Qt::Key_Return, jubo::kWmReadMessageCommand));
  ASSERT_EQ(MessageWindows().size(), 1u);
  // The subject of the first seeded inbox message.
  EXPECT_EQ(MessageWindows()[0]->Edit_Subject->text(), QStringLiteral("件名"));
  MessageWindows()[0]->close();
  Form_Info->activateWindow();
  ASSERT_TRUE(PumpUntil([] { return Form_Info->isActiveWindow(); }));

  // The inbox's links read the list again, the next page, and the page before.
  TInboxPage* inbox = Form_Info->TabSheet_ReceiveMessages;
  // Reading the list again keeps page 1.
  ASSERT_TRUE(TabTo("inbox 一覧更新"));
  ASSERT_TRUE(PressAndWait(Qt::Key_Space, jubo::kWmReadInboxMessageListCommand));
  EXPECT_EQ(inbox->inboxPage, 1);
  ASSERT_TRUE(TabTo("inbox 次を表示"));
  ASSERT_TRUE(PressAndWait(Qt::Key_Return, jubo::kWmReadInboxMessageListCommand));
  EXPECT_EQ(inbox->inboxPage, 2);
  // The previous link comes before the focus, so Shift+Tab reaches it.
  ASSERT_TRUE(TabTo("inbox 前を表示", Qt::ShiftModifier));
  ASSERT_TRUE(PressAndWait(Qt::Key_Space, jubo::kWmReadInboxMessageListCommand));
  EXPECT_EQ(inbox->inboxPage, 1);

  // A draft opens in the diary editor; the button below them opens an empty one.
  Form_Info->PageControl_Center->SetActivePage(diary);
  diary->PageControl_Diary->SetActivePage(diary->TabSheet_DraftForDiary);
  ASSERT_TRUE(TabTo("drafts"));
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  // Two Downs reach the older draft, which Enter opens in the diary editor.
  Press(Qt::Key_Return);
  ASSERT_FALSE(OpenChildForms.empty());
  auto* editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->DiaryTitle_Edit->text(), QStringLiteral("古い下書き"));
  editor->close();
  Form_Info->activateWindow();
  ASSERT_TRUE(PumpUntil([] { return Form_Info->isActiveWindow(); }));
  // The write button below the drafts opens an empty editor, with draftId -1 as no draft's.
  ASSERT_TRUE(TabTo("日記執筆"));
  Press(Qt::Key_Return);
  // back() is the newest child form, the editor just opened.
  editor = dynamic_cast<TForm_DiaryPublisher*>(OpenChildForms.back());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->DiaryTitle_Edit->text().isEmpty());
  EXPECT_EQ(editor->draftId, -1);
}

}  // namespace
