#pragma once
// Tells when a tray comes to an X11 desktop that had none, of either kind: a StatusNotifierItem
// host on the session bus (the StatusNotifierWatcher's name gets an owner, or the watcher
// reports a host registered) or an XEmbed tray (the MANAGER message of the tray selection,
// which the X server sends to every client). Only told: a match rule on the bus and X events
// that the program receives anyway; nothing is polled.
//
// Present and the watch as it starts wait for the X server's answers without bound (the atoms,
// and the tray selection's owner), and Present for the watcher on the bus within its own
// time-out. Present's answer settles for good which kind of icon Qt makes (components/CTrayIcon.h):
// a guess made without the server's word could lose the icon. Both run only as the program starts,
// after Qt has opened the display (which waits for the server without bound too), and as a tray
// comes.
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

class TrayArrival : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  // Whether the program runs on X11 with a session bus, the one place where a tray that comes
  // later must be watched for (see components/CTrayIcon.h).
  static bool Needed();
  // Whether a tray of either kind is there now: asks the X server, and where it has no tray,
  // the watcher.
  static bool Present();

  TrayArrival(std::function<void()> onCame, QObject* parent);
  ~TrayArrival() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private slots:
  void Came();

 private:
  std::function<void()> onCame_;
  std::uint32_t manager_ = 0;    // the MANAGER atom
  std::uint32_t selection_ = 0;  // the tray selection's atom
};
