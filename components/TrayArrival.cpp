/*
 * Finds out whether an XEmbed tray or a StatusNotifierItem host is present, and watches for one to
 * arrive. The constructor interns the tray atoms and installs a native event filter when an xcb
 * connection exists, then listens on the session bus for the watcher's name getting an owner and
 * for its host-registered signal. All three routes end in Came, which runs the stored callback; X
 * client messages reach it through a queued call.
 */
#include "components/TrayArrival.h"

#include "platform/qt/Xcb.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QString>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer within this is taken as none.
constexpr int kWatcherTimeoutMs = 2000;

// The atoms of MANAGER and of the tray selection of the display's screen
// (_NET_SYSTEM_TRAY_S<screen>), asked in one round trip.
struct TrayAtoms {
  xcb_atom_t manager = XCB_ATOM_NONE;
  xcb_atom_t selection = XCB_ATOM_NONE;
};

// Both intern requests are sent before either reply is read, so the server is waited on once. An
// atom whose reply fails stays XCB_ATOM_NONE.
TrayAtoms Atoms(xcb_connection_t* connection) {
  // With screen number 0 the name is _NET_SYSTEM_TRAY_S0.
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(platform::QtScreenNumber());
  const xcb_intern_atom_cookie_t cookies[] = {
      xcb_intern_atom(connection, 0, 7, "MANAGER"),
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(selection.size()), selection.c_str())};
  xcb_atom_t atoms[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
  for (int index = 0; index < 2; ++index) {
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[index], nullptr)) {
      atoms[index] = reply->atom;
      // xcb allocates each reply with malloc, and the caller frees it.
      std::free(reply);
    }
  }
  return {atoms[0], atoms[1]};
}

bool XTrayPresent() {
  xcb_connection_t* connection = platform::QtXcbConnection();
  if (!connection) return false;
  const xcb_atom_t selection = Atoms(connection).selection;
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  // A failed request (null reply) counts as no tray, and so does an owner of XCB_NONE.
  const bool owned = reply && reply->owner != XCB_NONE;
  std::free(reply);
  return owned;
}

// Reads the watcher's IsStatusNotifierHostRegistered property through the standard Properties
// interface. No watcher, an error reply, a time-out or an empty reply all give false.
bool HostRegistered() {
  QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, kWatcherTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

}  // namespace

bool TrayArrival::Needed() {
  return platform::QtXcbConnection() && QDBusConnection::sessionBus().isConnected();
}

bool TrayArrival::Present() { return XTrayPresent() || HostRegistered(); }

TrayArrival::TrayArrival(std::function<void()> onCame, QObject* parent)
    : QObject(parent), onCame_(std::move(onCame)) {
  if (xcb_connection_t* connection = platform::QtXcbConnection()) {
    const TrayAtoms atoms = Atoms(connection);
    manager_ = atoms.manager;
    selection_ = atoms.selection;
    // Without an xcb connection no filter is installed, and manager_ and selection_ keep 0.
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Parented to this object, so it is deleted with it. It fires each time the watcher's name gets
  // an owner.
  auto* owner = new QDBusServiceWatcher(kWatcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
  connect(owner, &QDBusServiceWatcher::serviceRegistered, this, &TrayArrival::Came);
  // From whichever connection owns the watcher: naming the service would cost a look-up of
  // its owner now.
  bus.connect(QString(), kWatcherPath, kWatcher, QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(Came()));
}

TrayArrival::~TrayArrival() {
  // When the application object is already gone, there is no filter list left to remove this
  // filter from.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TrayArrival::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
  // Every path returns false, so Qt also goes on handling each event it filters.
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit marks an event that another client sent, as the tray's MANAGER message is. It is
  // masked off so that such events match too.
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // Told after this event is through: the icon made then is Qt's, which may read events.
  if (client->type == manager_ && client->data.data32[1] == selection_) {
    QMetaObject::invokeMethod(this, &TrayArrival::Came, Qt::QueuedConnection);
  }
  return false;
}

void TrayArrival::Came() { onCame_(); }
