// The tray icon and its menu on the tray of a current desktop (on a 1024x768 X server and a
// session bus of the test's own): xfce4-panel's, which hosts the program's icon either as a
// StatusNotifierItem over the bus or as an XEmbed icon (when the program has no bus), at Qt's
// scale factors 1 and 1.5; and trays that start after the program: lxqt-panel's status
// notifier (items over the bus only) and trayer (XEmbed only). On each, the tray shows the
// icon in its present colour with its hint, a real right click on it opens the program's menu
// and a key chooses its item. As a StatusNotifierItem, the menu that the host
// reads over the bus (com.canonical.dbusmenu) is the tray menu, with its items, pictures, check
// marks and hidden items, and an item triggered through it acts. The test starts this test
// program again on that desktop, where the program runs; a screenshot of each opened menu goes
// to the build's tray-output/ folder.
#include "app/AlertUnit.h"
#include "app/TrayIcons.h"
#include "components/CTrayIcon.h"
#include "state/ConsoleUnit.h"
#include "tests/FileText.h"
#include "tests/QtOwnThreads.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/app/PanelDesktop.h"
#include "tests/platform/qt/OtherXClient.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kShotVariable = "JUBO_TRAY_MENU_SHOT";
constexpr const char* kHostBusVariable = "JUBO_TRAY_HOST_BUS";
// Where given, the tray starts once the program has made this file.
constexpr const char* kStartedVariable = "JUBO_TRAY_PROGRAM_STARTED";
constexpr const char* kDbusMenu = "com.canonical.dbusmenu";
constexpr std::chrono::seconds kBound(60);

// One entry of a menu as com.canonical.dbusmenu's GetLayout gives it.
struct MenuNode {
  int id = 0;
  QVariantMap properties;
  std::vector<MenuNode> children;

  QString Label() const { return properties.value("label").toString(); }
  bool Visible() const { return properties.value("visible", true).toBool(); }
  const MenuNode* Find(const QString& label) const {
    for (const MenuNode& child : children) {
      if (child.Label() == label) return &child;
      if (const MenuNode* found = child.Find(label)) return found;
    }
    return nullptr;
  }
};

MenuNode ReadNode(const QDBusArgument& argument) {
  MenuNode node;
  argument.beginStructure();
  argument >> node.id >> node.properties;
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    node.children.push_back(ReadNode(qvariant_cast<QDBusArgument>(child.variant())));
  }
  argument.endArray();
  argument.endStructure();
  return node;
}

// The entry's picture (a PNG image in "icon-data"), or a null image.
QImage Picture(const MenuNode& node) {
  QVariant data = node.properties.value("icon-data");
  if (data.userType() == qMetaTypeId<QDBusArgument>()) data = qdbus_cast<QByteArray>(data.value<QDBusArgument>());
  const QByteArray bytes = data.toByteArray();
  return bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
}

QImage Picture(const QAction& action) {
  return action.icon().isNull() ? QImage() : action.icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The exported menu holds the menu's actions in their order: each with its caption (the
// mnemonic's "&" written "_"), its visibility and enabled state, its picture, its check mark
// and its submenu.
void ExpectSameMenu(const QMenu& menu, const MenuNode& exported, const std::string& where) {
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(exported.children.size(), static_cast<std::size_t>(actions.size())) << where;
  for (qsizetype index = 0; index < actions.size(); ++index) {
    const QAction& action = *actions[index];
    const MenuNode& node = exported.children[static_cast<std::size_t>(index)];
    const std::string item = where + "/" + action.text().toStdString();
    if (action.isSeparator()) {
      EXPECT_EQ(node.properties.value("type").toString(), "separator") << item;
      continue;
    }
    EXPECT_EQ(node.Label(), QString(action.text()).replace('&', '_')) << item;
    EXPECT_EQ(node.Visible(), action.isVisible()) << item;
    EXPECT_EQ(node.properties.value("enabled", true).toBool(), action.isEnabled()) << item;
    EXPECT_EQ(Picture(node), Picture(action)) << item;
    EXPECT_EQ(node.properties.value("toggle-type").toString(), action.isCheckable() ? "checkmark" : "") << item;
    if (action.isCheckable()) {
      EXPECT_EQ(node.properties.value("toggle-state").toInt(), action.isChecked() ? 1 : 0) << item;
    }
    if (action.menu()) {
      ExpectSameMenu(*action.menu(), node, item);
    } else {
      EXPECT_TRUE(node.children.empty()) << item;
    }
  }
}

// A window of the test's own that holds the keyboard's focus: when a popup grabs the keyboard
// the server tells it (a focus-out event of the grab mode), and keys typed from then on go to
// the popup.
class KeyboardGrabWatch {
 public:
  explicit KeyboardGrabWatch(const testing_support::OtherXClient& client)
      : connection_(client.Connection()), window_(xcb_generate_id(connection_)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_FOCUS_CHANGE};  // override-redirect, events
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, client.Root(),
                      static_cast<std::int16_t>(screen->width_in_pixels - 1),
                      static_cast<std::int16_t>(screen->height_in_pixels / 2), 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection_, window_);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
    testing_support::RoundTrip(connection_);
  }
  KeyboardGrabWatch(const KeyboardGrabWatch&) = delete;
  KeyboardGrabWatch& operator=(const KeyboardGrabWatch&) = delete;
  ~KeyboardGrabWatch() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
  }

  bool Grabbed() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_FOCUS_OUT &&
          reinterpret_cast<xcb_focus_out_event_t*>(event)->mode == XCB_NOTIFY_MODE_GRAB) {
        grabbed_ = true;
      }
      std::free(event);
    }
    return grabbed_;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_;
  bool grabbed_ = false;
};

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

// A part of the screen, in the X server's pixels (whatever Qt's scale factor).
QImage ScreenPart(const QRect& part) {
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  return screen.copy(part.intersected(screen.rect()));
}

class TrayMenuOnThePanelChild : public testsupport::AlertProgramTest {
 protected:
  void TearDown() override {
    host.reset();
    QDBusConnection::disconnectFromBus("tray-host");
    AlertProgramTest::TearDown();
  }

  // A call to the program over the bus, answered while its event loop runs.
  QDBusMessage Ask(const QDBusMessage& call) {
    const QDBusPendingCall pending = host->asyncCall(call, 30000);
    PumpUntil([&] { return pending.isFinished(); }, kBound);
    return pending.reply();
  }

  QVariant Property(const QString& service, const QString& path, const QString& interface, const QString& name,
                    bool ofTheProgram) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    call << interface << name;
    const QDBusMessage reply = ofTheProgram ? Ask(call) : host->call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments()[0].value<QDBusVariant>().variant();
  }

  // The hint that the item offers the host: the title of its ToolTip (icon name, images, title,
  // text).
  QString ToolTipTitle() {
    const QVariant tip = Property(itemService, itemPath, "org.kde.StatusNotifierItem", "ToolTip", true);
    if (tip.userType() != qMetaTypeId<QDBusArgument>()) return {};
    const QDBusArgument argument = tip.value<QDBusArgument>();
    QString iconName, title;
    argument.beginStructure();
    argument >> iconName;
    argument.beginArray();
    while (!argument.atEnd()) {
      int width = 0, height = 0;
      QByteArray pixels;
      argument.beginStructure();
      argument >> width >> height >> pixels;
      argument.endStructure();
    }
    argument.endArray();
    QString text;
    argument >> title >> text;
    argument.endStructure();
    return title;
  }

  QVariant Watcher(const char* name) {
    return Property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", name,
                    false);
  }

  // The menu as the host reads it when it opens it: told that it opens, then its layout.
  std::optional<MenuNode> ExportedMenu() {
    Ask(QDBusMessage::createMethodCall(itemService, menuPath, kDbusMenu, "AboutToShow") << 0);
    QDBusMessage call = QDBusMessage::createMethodCall(itemService, menuPath, kDbusMenu, "GetLayout");
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = Ask(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
      ADD_FAILURE() << "GetLayout on " << menuPath.toStdString() << ": " << reply.errorMessage().toStdString();
      return std::nullopt;
    }
    return ReadNode(reply.arguments()[1].value<QDBusArgument>());
  }

  // The host's click on the entry.
  void ClickThrough(const MenuNode& node) {
    QDBusMessage call = QDBusMessage::createMethodCall(itemService, menuPath, kDbusMenu, "Event");
    call << node.id << QString("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    const QDBusMessage reply = Ask(call);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  }

  // Where the tray shows the program's icon: the middle of the pixels of the icon's colour
  // (around its mark) in the strip along the top of the screen.
  std::optional<QPoint> IconOnScreen() const {
    const QColor colour = Form_Alert->TrayIcon().Icon().pixmap(16).toImage().pixelColor(3, 8);
    const QImage strip = ScreenPart(QRect(0, 0, 4096, 40));
    QRect found;
    for (int y = 0; y < strip.height(); ++y) {
      for (int x = 0; x < strip.width(); ++x) {
        if (Near(strip.pixelColor(x, y), colour)) found |= QRect(x, y, 1, 1);
      }
    }
    if (found.width() < 8 || found.height() < 8) return std::nullopt;
    return found.center();
  }

  std::optional<QDBusConnection> host;
  QString itemService;
  QString itemPath;
  QString menuPath;
};

TEST_F(TrayMenuOnThePanelChild, ARightClickOpensTheMenuAndItsItemsAct) {
  const char* shot = std::getenv(kShotVariable);
  if (!shot) GTEST_SKIP() << "started by TrayMenuOnThePanel";
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  const char* hostBus = std::getenv(kHostBusVariable);
  const bool statusNotifier = hostBus != nullptr;
  const char* started = std::getenv(kStartedVariable);
  if (statusNotifier) {
    host = QDBusConnection::connectToBus(QString::fromUtf8(hostBus), "tray-host");
    ASSERT_TRUE(host->isConnected());
  }
  // The tray is there before the program, or starts once the program shows its alert.
  if (!started && statusNotifier) {
    ASSERT_TRUE(PumpUntil([&] { return Watcher("IsStatusNotifierHostRegistered").toBool(); }, kBound));
  } else if (!started) {
    ASSERT_TRUE(PumpUntil([] { return TCTrayIcon::TrayAvailable(); }, kBound));
  }
  WriteAccountSettings("Cycle=600000\nEnableLoggingFootprint=0\n");
  AddFriendDiary(1101, "旅行");
  StartQuietly();
  ASSERT_TRUE(RunCheck());
  ASSERT_TRUE(AlertPending());
  if (started) testing_support::WriteText(started, "");
  QMenu* menu = &Form_Alert->TrayMenu();
  const QString hint = QString::fromStdString(Form_Alert->TrayIcon().Hint());
  ASSERT_NE(hint.toStdString(), "Jubo Alert") << "the hint tells the alert";

  if (statusNotifier) {
    // The program's item, as the watcher lists it ("service/path"), and its menu's object.
    ASSERT_TRUE(PumpUntil([&] { return !Watcher("RegisteredStatusNotifierItems").toStringList().isEmpty(); }, kBound));
    const QString item = Watcher("RegisteredStatusNotifierItems").toStringList().front();
    itemService = item.left(item.indexOf('/'));
    itemPath = item.mid(item.indexOf('/'));
    menuPath = Property(itemService, itemPath, "org.kde.StatusNotifierItem", "Menu", true).value<QDBusObjectPath>().path();
    ASSERT_NE(menuPath.toStdString(), "/NO_DBUSMENU") << "the item offers no menu";
    EXPECT_EQ(ToolTipTitle().toStdString(), hint.toStdString());

    std::optional<MenuNode> exported = ExportedMenu();
    ASSERT_TRUE(exported);
    ExpectSameMenu(*menu, *exported, "");
    const MenuNode* acknowledge = exported->Find("通知了解(_O)");
    ASSERT_TRUE(acknowledge);
    EXPECT_TRUE(acknowledge->Visible());
    const MenuNode* test = exported->Find("テスト(_R)");
    ASSERT_TRUE(test);
    EXPECT_FALSE(test->Visible());
    // The settings' cycle, ten minutes, has the check mark.
    const MenuNode* cycles = exported->Find("確認サイクルを設定(_T)");
    ASSERT_TRUE(cycles);
    std::vector<std::string> checked;
    for (const MenuNode& cycle : cycles->children) {
      if (cycle.properties.value("toggle-state").toInt() == 1) checked.push_back(cycle.Label().toStdString());
    }
    EXPECT_EQ(checked, std::vector<std::string>{"10分(_T)"});

    // The host's click on the acknowledge item acknowledges; the item goes from the menu.
    ClickThrough(*acknowledge);
    EXPECT_TRUE(PumpUntil([&] { return !AlertPending(); }, kBound));
    EXPECT_EQ(TrayIcon(), kTrayIconNormal);
    exported = ExportedMenu();
    ASSERT_TRUE(exported);
    acknowledge = exported->Find("通知了解(_O)");
    ASSERT_TRUE(acknowledge);
    EXPECT_FALSE(acknowledge->Visible());
  }

  // A right click on the icon where the tray shows it opens the program's menu (the host's own
  // drawing of it, or the program's popup), which takes the keyboard; "C" chooses the console.
  testing_support::OtherXClient user(std::getenv("DISPLAY"));
  ASSERT_TRUE(user.Connected());
  std::optional<QPoint> icon;
  ASSERT_TRUE(PumpUntil([&] { return (icon = IconOnScreen()).has_value(); }, kBound)) << "no icon in the tray";
  if (!statusNotifier) {
    // The pointer resting on the icon shows its hint.
    user.Move(icon->x(), icon->y());
    EXPECT_TRUE(PumpUntil([&] { return QToolTip::isVisible() && QToolTip::text() == hint; }, kBound))
        << "the tool tip shown: " << QToolTip::text().toStdString();
  }
  int opened = 0;
  QObject::connect(menu, &QMenu::aboutToShow, [&opened] { ++opened; });
  // The menu opens below the icon.
  const QRect below(0, icon->y() + 16, 720, 720);
  const QImage before = ScreenPart(below);
  KeyboardGrabWatch keyboard(user);
  user.Click(3, icon->x(), icon->y());
  ASSERT_TRUE(PumpUntil([&] { return keyboard.Grabbed(); }, kBound)) << "no menu took the keyboard";
  EXPECT_EQ(menu->isVisible(), !statusNotifier);  // never a popup of the program's over the host's menu
  if (!statusNotifier) {
    EXPECT_EQ(opened, 1);
  }
  // The menu once it is drawn: what differs from the screen before and no longer changes.
  QImage drawn = ScreenPart(below);
  EXPECT_TRUE(PumpUntil(
      [&] {
        const QImage again = ScreenPart(below);
        const bool settled = again == drawn && again != before;
        drawn = again;
        return settled;
      },
      kBound));
  EXPECT_TRUE(ScreenPart(QRect(0, 0, below.width(), below.bottom() + 1)).save(QString::fromUtf8(shot), "PNG"));
  user.Press({XK_c});
  EXPECT_TRUE(PumpUntil([] { return Form_Console->isVisible(); }, kBound)) << "the console did not open";
}

struct TrayCase {
  const char* name;
  testing_support::Tray tray;
  bool statusNotifier;  // the icon is an item over the bus; else an XEmbed icon
  bool later;           // the tray starts after the program
  const char* scale;    // QT_SCALE_FACTOR
};

class TrayMenuOnThePanel : public testing::TestWithParam<TrayCase> {};

TEST_P(TrayMenuOnThePanel, ARightClickOpensTheProgramsMenuWhoseItemsAct) {
  JUBO_SKIP_WHERE_QT_STARTS("its D-Bus connection thread on xcb");
  const TrayCase& tray = GetParam();
  testing_support::PanelDesktop desktop("1024x768", tray.tray, !tray.later);
  if (!desktop.Available()) GTEST_SKIP() << "Xvfb or the tray is not installed";
  ASSERT_TRUE(desktop.Ready()) << desktop.State();
  std::filesystem::create_directories(JUBO_TRAY_OUTPUT_DIR);
  const std::string shot =
      (std::filesystem::path(JUBO_TRAY_OUTPUT_DIR) / (std::string(tray.name) + "-menu.png")).string();
  std::filesystem::remove(shot);
  // Without a bus the program's icon is an XEmbed one on xfce4-panel's tray too; trayer's
  // desktop has a bus where nobody hosts items.
  const bool programBus = tray.statusNotifier || tray.tray == testing_support::Tray::Trayer;
  const std::string bus = programBus ? desktop.BusAddress() : "unix:path=/dev/null";
  const testing_support::TemporaryFolder folder;
  const std::filesystem::path started = folder / "started";
  testing_support::HelperOptions options{
      .set = {{"DISPLAY", desktop.Display()},
              {"QT_QPA_PLATFORM", "xcb"},
              {"QT_SCALE_FACTOR", tray.scale},
              {"DBUS_SESSION_BUS_ADDRESS", bus},
              {kShotVariable, shot}},
      .unset = {"WAYLAND_DISPLAY", "JUBO_SERVICE_HOST", kHostBusVariable, kStartedVariable}};
  if (tray.later) options.set.emplace_back(kStartedVariable, started.string());
  if (tray.statusNotifier) options.set.emplace_back(kHostBusVariable, desktop.BusAddress());
  if (programBus) {
    // What Qt's D-Bus keeps until exit is named in scripts/lsan.supp by its function, which
    // only a full stack shows (Debian's Qt has no frame pointers).
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    options.set.emplace_back("ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":fast_unwind_on_malloc=0");
  }
  testing_support::HelperProcess child(
      testing_support::HelperProcess::ThisTestProgram("TrayMenuOnThePanelChild.*"), options);
  if (tray.later) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (!std::filesystem::exists(started) && child.Running() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(started)) << "the program did not show its alert";
    ASSERT_TRUE(desktop.StartTray()) << desktop.State();
  }
  EXPECT_EQ(child.Wait(std::chrono::seconds(100)), 0) << "the menu's screenshot: " << shot;
}

using testing_support::Tray;
INSTANTIATE_TEST_SUITE_P(
    Trays, TrayMenuOnThePanel,
    testing::Values(TrayCase{"StatusNotifierItem", Tray::Xfce, true, false, "1"},
                    TrayCase{"XEmbed", Tray::Xfce, false, false, "1"},
                    TrayCase{"StatusNotifierItemAtScale1_5", Tray::Xfce, true, false, "1.5"},
                    TrayCase{"XEmbedAtScale1_5", Tray::Xfce, false, false, "1.5"},
                    TrayCase{"LxqtStatusNotifierStartedLater", Tray::LxqtStatusNotifier, true, true, "1"},
                    TrayCase{"TrayerStartedLater", Tray::Trayer, false, true, "1"}),
    [](const testing::TestParamInfo<TrayCase>& info) { return std::string(info.param.name); });

}  // namespace
