// The instant window's frame: placement and its persistence, the search box, the colours,
// the link buttons and the profile and community call-backs.
#include "tests/windows/InfoFixture.h"
#include "windows/Colors.h"
#include "windows/InfoControls.h"
#include "windows/InfoInboxPage.h"
#include "windows/InfoLastLoginPage.h"
#include "windows/InfoLinkButtons.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoSearchBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace {

using testsupport::InfoTest;

// ---- Placement rules

struct MoveCase {
  // The window's bounds before the move, in desktop coordinates.
  QRect rect;
  // The area the window must stay within; its left may be negative when a monitor lies left of the
  // primary one.
  QRect desktop;
  // The top-left corner expected after the move; the size is checked separately and must not
  // change.
  QPoint expected;
};

class MoveOntoDesktopTest : public testing::TestWithParam<MoveCase> {};

// MoveOntoDesktop changes the rectangle in place, so a copy of the parameter is moved and the
// original keeps the size to compare against.
TEST_P(MoveOntoDesktopTest, AMovedWindowStaysOnTheDesktop) {
  QRect rect = GetParam().rect;
  MoveOntoDesktop(rect, GetParam().desktop);
  EXPECT_EQ(rect.topLeft(), GetParam().expected);
  // A clamp that shrank the window instead of shifting it would fail here.
  EXPECT_EQ(rect.size(), GetParam().rect.size());
}

// Worked through: the first case ends at 1700 + 258 = 1958, past 1920, so its left becomes 1920 -
// 258 = 1662; the third ends at 700 + 503 = 1203, past 1080, so its top becomes 1080 - 503 = 577;
// the last starts at -1500, left of the desktop's -1280, so it is pulled to -1280.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveOntoDesktopTest,
    testing::Values(
        // Dragged past the right edge: flush with it.
        MoveCase{{1700, 100, 258, 503}, {0, 0, 1920, 1080}, {1662, 100}},
        // Past the top and the bottom.
        MoveCase{{10, -30, 258, 503}, {0, 0, 1920, 1080}, {10, 0}},
        MoveCase{{10, 700, 258, 503}, {0, 0, 1920, 1080}, {10, 577}},
        // A monitor left of the primary one: the window may stand on it, not beyond it.
        MoveCase{{-800, 50, 258, 503}, {-1280, 0, 3200, 1080}, {-800, 50}},
        MoveCase{{-1500, 50, 258, 503}, {-1280, 0, 3200, 1080}, {-1280, 50}}));

// Stored bounds in, the bounds FitToDesktop should leave out, and the work area they are fitted
// to.
struct FitCase {
  int left, top, width, height;
  int expectedLeft, expectedTop, expectedWidth, expectedHeight;
  // The default work area covers the whole screen; the tray cases pass one that starts lower.
  QRect area = {0, 0, 1024, 768};  // the screen's work area
};

class FitToDesktopTest : public testing::TestWithParam<FitCase> {};

// Unlike MoveOntoDesktop, FitToDesktop may change the size as well as the position, and takes the
// four values by reference.
TEST_P(FitToDesktopTest, StoredBoundsArePulledOntoTheDesktop) {
  const FitCase& c = GetParam();
  int left = c.left, top = c.top, width = c.width, height = c.height;
  FitToDesktop(left, top, width, height, c.area);
  // Wrapping both sides in std::array makes one expectation report all four values whenever any of
  // them differs.
  EXPECT_EQ((std::array{left, top, width, height}),
            (std::array{c.expectedLeft, c.expectedTop, c.expectedWidth, c.expectedHeight}));
}

// Worked through: in the second case 900 + 258 > 1024 gives left 1024 - 258 = 766 and 400 + 503 >
// 768 gives top 768 - 503 = 265; the fifth is larger than the area and shrinks to 1024x768; the
// tray cases raise a top of 0 to 24, and the last also cuts a height of 900 to the 744 the area
// leaves.
INSTANTIATE_TEST_SUITE_P(Cases, FitToDesktopTest,
                         testing::Values(FitCase{100, 100, 258, 503, 100, 100, 258, 503},
                                         FitCase{900, 400, 258, 503, 766, 265, 258, 503},
                                         FitCase{-40, -9, 258, 503, 0, 0, 258, 503},
                                         FitCase{5000, 5000, 258, 503, 766, 265, 258, 503},
                                         FitCase{0, 0, 1500, 1000, 0, 0, 1024, 768},
                                         // Below a tray that keeps the top 24 pixels.
                                         FitCase{900, 0, 258, 503, 766, 24, 258, 503, {0, 24, 1024, 744}},
                                         FitCase{10, 0, 258, 900, 10, 24, 258, 744, {0, 24, 1024, 744}}));

// ---- Placement from the settings

class InfoPlacementTest : public InfoTest {
 protected:
  // virtualGeometry spans every screen, so the expectations below are about the whole desktop, not
  // just the primary screen.
  int DesktopWidth() const { return QGuiApplication::primaryScreen()->virtualGeometry().width(); }
  int DesktopHeight() const { return QGuiApplication::primaryScreen()->virtualGeometry().height(); }
  // The bounds as the options hold them, in the same left, top, width, height order as Window.
  std::array<int, 4> Stored() const {
    return {OptionContainer->InstantJuboWindowsLeft, OptionContainer->InstantJuboWindowsTop,
            OptionContainer->InstantJuboWindowsWidth, OptionContainer->InstantJuboWindowsHeight};
  }
  // The window's actual geometry, ordered as Stored so the two arrays compare directly.
  std::array<int, 4> Window() const { return {Form_Info->x(), Form_Info->y(), Form_Info->width(), Form_Info->height()}; }
};

// With nothing stored, the window takes its designed 258x503 size flush with the desktop's right
// edge and top, and writes those bounds back to the options.
TEST_F(InfoPlacementTest, WithoutStoredBoundsTheWindowOpensAtTheTopRightWithItsDesignedSize) {
  WriteAccountSettings();
  StartProgram();
  const std::array<int, 4> expected{DesktopWidth() - 258, 0, 258, 503};
  EXPECT_EQ(Window(), expected);
  EXPECT_EQ(Stored(), expected);
}

// A width of 2000 is above the limit and a height of 100 below it; both are corrected in the
// window and in the stored options alike.
TEST_F(InfoPlacementTest, StoredSizesOutsideTheLimitsAreClampedInTheWindowAndTheSettings) {
  WriteAccountSettings("InstantJuboWindowsLeft=10\nInstantJuboWindowsTop=20\nInstantJuboWindowsWidth=2000\n"
                       "InstantJuboWindowsHeight=100\n");
  StartProgram();
  // std::min covers a desktop narrower than 1024, where the desktop's width is the limit.
  EXPECT_EQ(Form_Info->size(), QSize(std::min(1024, DesktopWidth()), 503));
  EXPECT_EQ(Stored()[2], Form_Info->width());
  EXPECT_EQ(Stored()[3], 503);
}

// Both corners lie past the desktop, so the window is pulled until its right and bottom edges are
// flush; the size, inside the limits, is kept.
TEST_F(InfoPlacementTest, StoredBoundsOffTheDesktopArePulledOntoIt) {
  WriteAccountSettings("InstantJuboWindowsLeft=5000\nInstantJuboWindowsTop=4000\nInstantJuboWindowsWidth=300\n"
                       "InstantJuboWindowsHeight=520\n");
  StartProgram();
  const std::array<int, 4> expected{DesktopWidth() - 300, DesktopHeight() - 520, 300, 520};
  EXPECT_EQ(Window(), expected);
  EXPECT_EQ(Stored(), expected);
}

// RestoreBounds must not move a window whose position already equals the stored one, even with the
// left edge at -50, off the desktop.
TEST_F(InfoPlacementTest, StoredBoundsThatTheWindowHasAlreadyAreLeftAsTheyAre) {
  WriteAccountSettings();
  StartProgram();
  // The move is done with restoring set, as during the window's own placement, and the stored
  // values are then written by hand to match it.
  Form_Info->restoring = true;  // placed by hand, half off the desktop
  Form_Info->move(-50, 10);
  Form_Info->restoring = false;
  OptionContainer->InstantJuboWindowsLeft = -50;
  OptionContainer->InstantJuboWindowsTop = 10;
  Form_Info->RestoreBounds();
  EXPECT_EQ(Form_Info->pos(), QPoint(-50, 10));
}

// Moving and resizing only starts Timer_SaveBounds; the settings are written on its tick, once,
// and the message window's kept selection shows no other window was told.
TEST_F(InfoPlacementTest, TheEndOfAMoveSavesThePlaceOnceWithoutNotifyingTheOtherWindows) {
  Start();
  // One contact, so the message window's recipient list has an item whose selection can be
  // watched.
  OptionContainer->MyJubos.items = {{7, L"なな"}};
  Form_Alert->PM_SendMessageClick();
  ASSERT_EQ(MessageWindows().size(), 1u);
  MessageWindows()[0]->Receiver_ListBox->item(0)->setSelected(true);
  // The settings as they were before the move, or empty when no file exists yet, to show the move
  // alone writes nothing.
  const std::string before = std::filesystem::exists(SettingsFile()) ? SettingsText() : std::string();
  // The steps' pause is the test's to end: a busy machine must not end it between two checks.
  Form_Info->Timer_SaveBounds.SetInterval(3600 * 1000);

  Form_Info->move(100, 120);
  Form_Info->resize(300, 600);
  // The events are pumped so the window's move and resize handlers run before the checks.
  PumpEvents();
  EXPECT_TRUE(Form_Info->Timer_SaveBounds.Enabled()) << "saved once the steps have stopped";
  EXPECT_EQ(std::filesystem::exists(SettingsFile()) ? SettingsText() : std::string(), before);

  // The tick is called directly rather than waited for, since its interval was set to an hour
  // above.
  Form_Info->Timer_SaveBoundsTimer();
  // The tick disables the timer, so the place is saved once per move.
  EXPECT_FALSE(Form_Info->Timer_SaveBounds.Enabled());
  const std::string text = SettingsText();
  // The left is compared with the window's own x rather than 100, in case the window system
  // adjusted the position.
  EXPECT_NE(text.find("InstantJuboWindowsLeft=" + std::to_string(Form_Info->x()) + "\n"), std::string::npos);
  EXPECT_NE(text.find("InstantJuboWindowsWidth=300\n"), std::string::npos);
  EXPECT_NE(text.find("InstantJuboWindowsHeight=600\n"), std::string::npos);
  // The message window heard nothing: its choice of recipient stands.
  EXPECT_EQ(MessageWindows()[0]->Receiver_ListBox->selectedItems().size(), 1);
}

// ---- Search box

class InfoSearchTest : public InfoTest {};

// One text goes through every search button; the first two addresses carry it in UTF-8 and the
// rest in EUC-JP, with spaces as '+' and the reserved characters escaped so the text cannot change
// the address's structure.
TEST_F(InfoSearchTest, EachSearchOpensItsAddressWithTheTextInItsCodePage) {
  Start();
  // The space, '&', '=', '/', '#' and '?' each test a character that would otherwise split or end
  // the query.
  Form_Info->PanelSearch->EditQuery->setText(QStringLiteral("日本 語&a=b/../#x?"));
  Form_Info->PanelSearch->PanelGoogleClick();
  Form_Info->PanelSearch->PanelAmazonClick();
  Form_Info->PanelSearch->PanelRakutenClick();
  Form_Info->PanelSearch->PanelCommunityClick();
  Form_Info->PanelSearch->N_CommuSMemberClick();
  Form_Info->PanelSearch->PanelDiaryClick();
  Form_Info->PanelSearch->PanelAlbumClick();
  // The same word in both percent encodings; the escaped punctuation after it is identical in the
  // two.
  const std::string utf8 = "%E6%97%A5%E6%9C%AC+%E8%AA%9E%26a%3Db%2F..%2F%23x%3F";
  const std::string eucJp = "%C6%FC%CB%DC+%B8%EC%26a%3Db%2F..%2F%23x%3F";
  EXPECT_EQ(browser.Urls(),
            (std::vector<std::string>{
                "http://www.google.co.jp/search?hl=ja&lr=lang_ja&q=" + utf8,
                "http://www.amazon.co.jp/exec/obidos/external-search?tag=tamro-2-22&encoding-string-jp=%E6%97%A5%E6%9C%"
                "AC%E8%AA%9E&index=blended&keyword=" +
                    utf8,
                "http://hb.afl.rakuten.co.jp/c/0a3b5c7d.1e2f3a4b.0a3b5c7e.1e2f3a4c/?sv=2&p=0&sitem=" + eucJp,
                Service("/search_community.pl?sort=date&submit=main&category_id=0&keyword=" + eucJp),
                Service("/search_community.pl?sort=member&submit=main&category_id=0&keyword=" + eucJp),
                Service("/search_diary.pl?keyword=" + eucJp),
                Service("/search_album.pl?submit=search&type=pho&keyword=" + eucJp),
            }));
  // With the default settings each page is opened with an empty browser path.
  for (const platform::OpenedPage& page : browser.Opened()) EXPECT_EQ(page.browserPath, "");
}

// When the text has no EUC-JP form the EUC-JP searches open nothing, while an empty word still
// opens its search, here in the configured browser.
TEST_F(InfoSearchTest, ATextWithoutAnEucJpFormOpensOnlyTheUtf8Searches) {
  // A custom browser is configured, so the opened page must carry its path.
  Start("UseDefaultBrowser=0\nCustomBrowserPath=/opt/browser/run\n");
  Form_Info->PanelSearch->EditQuery->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));  // an emoji
  Form_Info->PanelSearch->PanelCommunityClick();
  Form_Info->PanelSearch->PanelRakutenClick();
  EXPECT_TRUE(browser.Opened().empty());
  Form_Info->PanelSearch->EditQuery->clear();
  Form_Info->PanelSearch->PanelDiaryClick();  // an empty word is a search all the same
  ASSERT_EQ(browser.Opened().size(), 1u);
  // The empty keyword leaves the address ending in its equals sign.
  EXPECT_EQ(browser.Opened()[0], (platform::OpenedPage{Service("/search_diary.pl?keyword="), "/opt/browser/run"}));
}

struct KeyCase {
  Qt::KeyboardModifiers modifiers;
  std::vector<const char*> hosts;  // in the order they open
};

class InfoSearchKeysTest : public InfoTest, public testing::WithParamInterface<KeyCase> {};

// Enter alone opens nothing; each modifier combination opens its own searches in a fixed order.
TEST_P(InfoSearchKeysTest, EnterWithModifiersRunsTheirSearches) {
  Start();
  Form_Info->PanelSearch->EditQuery->setText(QStringLiteral("a"));
  // The key-up handler is called directly with the modifiers, as the search box receives them.
  Form_Info->PanelSearch->EditQueryKeyUp(Qt::Key_Return, GetParam().modifiers);
  std::vector<std::string> hosts;
  for (const std::string& url : browser.Urls()) hosts.push_back(url.substr(7, url.find('/', 7) - 7));
  EXPECT_EQ(hosts, std::vector<std::string>(GetParam().hosts.begin(), GetParam().hosts.end()));
}

// Shift+Alt and Shift+Ctrl both open the same first search before their second; Ctrl alone opens
// one, and no modifier none.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoSearchKeysTest,
    testing::Values(KeyCase{Qt::NoModifier, {}},
                    KeyCase{Qt::ShiftModifier | Qt::AltModifier, {"hb.afl.rakuten.co.jp", "www.amazon.co.jp"}},
                    KeyCase{Qt::ShiftModifier | Qt::ControlModifier, {"hb.afl.rakuten.co.jp", "www.google.co.jp"}},
                    KeyCase{Qt::ControlModifier, {"www.google.co.jp"}}));

// Only the left button lowers the bevel; a right-button press leaves it raised.
TEST_F(InfoSearchTest, ButtonsLookPressedWhileTheLeftButtonIsDown) {
  Start();
  PanelMouseDown(Form_Info->PanelSearch->PanelGoogle, Qt::RightButton);
  EXPECT_EQ(Form_Info->PanelSearch->PanelGoogle->CurrentBevel(), TPanel::Bevel::Raised);
  PanelMouseDown(Form_Info->PanelSearch->PanelGoogle, Qt::LeftButton);
  EXPECT_EQ(Form_Info->PanelSearch->PanelGoogle->CurrentBevel(), TPanel::Bevel::Lowered);
  PanelMouseUp(Form_Info->PanelSearch->PanelGoogle, Qt::LeftButton);
  EXPECT_EQ(Form_Info->PanelSearch->PanelGoogle->CurrentBevel(), TPanel::Bevel::Raised);
}

// ---- Colours, link buttons, call-backs

TEST_F(InfoSearchTest, WindowColourOneTakesTheSystemsColoursEveryOtherValueThePalette) {
  Start();
  // Values 0 and 2 both take the palette, so each is checked against the same colours.
  for (const int value : {0, 2}) {
    Form_Info->ApplyColorScheme(value);
    EXPECT_EQ(Form_Info->TabColor(), QColor(255, 178, 77));
    EXPECT_EQ(Form_Info->TabSheet_LoginTime->RecentLoginColor(), QColor(255, 241, 204));
    EXPECT_EQ(Form_Info->PanelSearch->Color(), QColor(255, 209, 148));
    EXPECT_EQ(Form_Info->PanelSearch->PanelCommunity->FontColor(), QColor(Qt::blue));
    EXPECT_EQ(Form_Info->PanelSearch->PanelGoogle->Color(), QColor(Qt::white));
  }
  // Value 1 takes the system's colours instead: every listed panel and the tab share the button
  // face colour.
  Form_Info->ApplyColorScheme(1);
  // The system's button face is read after applying the scheme, the value the panels are compared
  // against.
  const QColor face = ButtonFaceColor();
  for (const TPanel* panel : std::initializer_list<const TPanel*>{
           Form_Info->PanelSearch, Form_Info->PanelLinks, Form_Info->PanelSearch->PanelCommunity,
           Form_Info->PanelSearch->PanelGoogle, Form_Info->Panel_CM}) {
    EXPECT_EQ(panel->Color(), face);
  }
  // The community link's font turns black here, where the palette makes it blue.
  EXPECT_EQ(Form_Info->PanelSearch->PanelCommunity->FontColor(), QColor(Qt::black));
  EXPECT_EQ(Form_Info->TabColor(), face);
}

// The links panel's message button opens a message window in its new-message mode.
TEST_F(InfoSearchTest, TheMessageButtonOpensANewMessageWindow) {
  Start();
  Form_Info->PanelLinks->Panel_SendMessageClick();
  ASSERT_EQ(MessageWindows().size(), 1u);
  EXPECT_EQ(MessageWindows()[0]->Mode(), TForm_Message::kNewMessage);
}

class InfoCallBackTest : public InfoTest {};

// A profile whose id is 0 leaves the caption as it is yet marks the profile ready; a later one
// with an id adds it to the caption.
TEST_F(InfoCallBackTest, AProfileWithoutAnIdLeavesTheCaptionButCountsAsKnown) {
  Start();
  TempInfoContainer->MyProfile.userId = 0;
  TempInfoContainer->MyProfile.jobCode = 1;
  Form_Info->OnMyProfileReady();
  EXPECT_EQ(Form_Info->windowTitle(), QStringLiteral("Instant Jubo"));
  EXPECT_TRUE(Form_Info->Panel_CM->profileReady);
  TempInfoContainer->MyProfile.userId = 4321;
  Form_Info->OnMyProfileReady();
  EXPECT_EQ(Form_Info->windowTitle(), QStringLiteral("Instant Jubo - 4321"));
  EXPECT_EQ(Form_Info->Panel_CM->rankingList.CountEnabled(), 0) << "the profile's categories are taken once only";
  // With no community list yet, firstCMTick stays set after both profile call-backs.
  EXPECT_TRUE(Form_Info->Panel_CM->firstCMTick);
}

// The rankings start only once both the community list and the profile have arrived, whichever
// comes first.
TEST_F(InfoCallBackTest, TheProfileAndTheCommunitiesTogetherStartTheRankingsAtOnce) {
  Start();
  OptionContainer->Communities.items = {jubo::CommunityItem(5, false), jubo::CommunityItem(6, false)};
  OptionContainer->Communities.items[0].name = L"猫の会";
  OptionContainer->Communities.items[1].name = L"犬の会";
  TempInfoContainer->MyProfile.userId = 99;
  // The community list alone copies the names into the ranking keywords, in their order, but
  // starts no reader.
  Form_Info->OnCommunityListReady();
  EXPECT_EQ(Form_Info->Panel_CM->rankingList.keywords, (std::vector<std::wstring>{L"猫の会", L"犬の会"}));
  EXPECT_EQ(Form_Info->Panel_CM->RankingReader(), nullptr);
  // The profile completes the pair, so the reader starts now.
  Form_Info->OnMyProfileReady();
  EXPECT_FALSE(Form_Info->Panel_CM->firstCMTick);
  ASSERT_NE(Form_Info->Panel_CM->RankingReader(), nullptr);
  // The update timer stays off until the reader thread hands over.
  EXPECT_FALSE(Form_Info->Panel_CM->Timer_UpdateCM.Enabled());
  // Without the shop's keys the thread hands over at once, having asked nothing.
  ASSERT_TRUE(PumpUntil([] { return Form_Info->Panel_CM->Timer_UpdateCM.Enabled(); }));
  EXPECT_EQ(Form_Info->Panel_CM->Timer_UpdateCM.Interval(), 1000);
  // The tick is called directly to show the panel's state once it is active.
  Form_Info->Panel_CM->Timer_UpdateCMTimer();
  EXPECT_TRUE(Form_Info->Panel_CM->cmActive);
  EXPECT_EQ(PanelTitle(), "未読込み");
  EXPECT_EQ(Form_Info->Panel_CM->Label_AmazonNextItem->Caption(), QStringLiteral("次を表示"));
  // Later call-backs change nothing of the rankings.
  Form_Info->OnCommunityListReady();
  // Still the two keywords from the first call: the list is taken once.
  EXPECT_EQ(Form_Info->Panel_CM->rankingList.keywords.size(), 2u);
}

// Leaving the shop panel resets the inbox's hot row to 0 and puts each grid's own hint back in
// place of a row's.
TEST_F(InfoCallBackTest, LeavingTheGridsForgetsTheHotRowAndTheHints) {
  Start();
  Form_Info->TabSheet_ReceiveMessages->hotRow = 3;
  Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->SetHint(QStringLiteral("x"));
  Form_Info->CMMouseLeave();
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->hotRow, 0);
  EXPECT_EQ(Form_Info->TabSheet_ReceiveMessages->StringGrid_ReceiveMessages->Hint(),
            QStringLiteral("受信メッセージ一覧"));
  EXPECT_EQ(Form_Info->TabSheet_NewItem->StringGridNewItem->Hint(), QStringLiteral("新着情報"));
}

}  // namespace
