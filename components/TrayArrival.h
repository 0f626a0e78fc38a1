#pragma once
// Tells when a tray comes to an X11 desktop that had none, of either kind: a StatusNotifierItem
// host on the session bus (the StatusNotifierWatcher's name gets an owner, or the watcher
// reports a host registered) or an XEmbed tray (the MANAGER message of the tray selection,
// which the X server sends to every client). Only told: a match rule on the bus and X events
// that the program receives anyway; nothing is polled.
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
