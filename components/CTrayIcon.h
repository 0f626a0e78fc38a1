#pragma once
// The program's icon in the notification area (QSystemTrayIcon), with a tooltip, click,
// double-click and mouse events, an optional popup menu or restore on a chosen mouse
// action, and an animation through a list of icons.
//
// The tray reports activations only; this component tells a click from a double click by
// its own timing (the system's double-click time, on an injectable clock), so a left
// mouse-up is reported one double-click time after a single click and not at all for a
// double click, whatever the desktop's tray sends. Where the desktop has no tray the icon
// waits for one and the program goes on (TrayAvailable tells the owner).
//
// On X11, Qt settles the kind of its icons once, when it makes the first or is first asked
// whether there is a tray: an item over the session bus where a StatusNotifierItem host is
// registered then, else an XEmbed icon for good. So where there is a bus and no tray of either
// kind yet, Qt's icon is made only when one comes (components/TrayArrival); the icon then
// follows that kind of tray, also when it restarts (a later tray that hosts both kinds gets
// the kind it offers first).
#include "platform/SteadyClock.h"
#include "platform/qt/Timer.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <string>
#include <vector>


enum TCTrayIconMessage {
  imClick,
  imDoubleClick,
  imMouseDown,
  imMouseUp,
  imLeftClickUp,
  imLeftDoubleClick,
  imRightClickUp,
  imRightDoubleClick,
  imNone,
};

class TrayArrival;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys held and the button concerned, as a set of bits.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

class TCTrayIcon : public QObject {
 public:
  using NotifyEvent = std::function<void(TCTrayIcon* sender)>;
  using MouseEvent = std::function<void(TCTrayIcon* sender, TMouseButton button, TShiftState shift, int x, int y)>;

  explicit TCTrayIcon(QObject* parent = nullptr);
  ~TCTrayIcon() override;

  // Adds the icon to the notification area or removes it. Never waits for a tray.
  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible);
  // Whether the desktop has a notification area now. Never settles Qt's kind of icon early.
  static bool TrayAvailable();

  // Taken only when it differs and is shorter than kTrayHintLimit CP932 bytes
  // (components/TrayHint.h); a longer one leaves the old hint. UTF-8.
  const std::string& Hint() const noexcept { return hint_; }
  void SetHint(const std::string& hint);

  // The menu popped up on PopupMenuOn, and the one a tray that shows menus itself (a
  // StatusNotifierItem host, to which Qt exports it over D-Bus) opens on a right click. Given
  // once its submenus are in: Qt exports those it has then. Forgotten when the menu goes.
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* menu);
  bool Hide() const noexcept { return hide_; }
  TCTrayIconMessage RestoreOn() const noexcept { return restoreOn_; }
  void SetRestoreOn(TCTrayIconMessage on) { restoreOn_ = on; }
  TCTrayIconMessage PopupMenuOn() const noexcept { return popupMenuOn_; }
  void SetPopupMenuOn(TCTrayIconMessage on) { popupMenuOn_ = on; }

  const std::vector<QIcon>& Icons() const noexcept { return icons_; }
  void SetIcons(std::vector<QIcon> icons) { icons_ = std::move(icons); }
  int IconIndex() const noexcept { return iconIndex_; }
  void SetIconIndex(int index);
  // The icon shown now.
  const QIcon& Icon() const noexcept { return icon_; }
  void SetDefaultIcon();

  int AnimateInterval() const noexcept { return animateTimer_.Interval(); }
  void SetAnimateInterval(int milliseconds) { animateTimer_.SetInterval(milliseconds); }
  bool Animate() const noexcept { return animate_; }
  // Before Loaded the flag is only stored; afterwards it is taken only with Icons set.
  void SetAnimate(bool animate);

  // Call once the owner has set the properties: starts the animation as Animate says and
  // shows image IconIndex of Icons (or the application's icon when there are none).
  void Loaded();
  void Update();
  // Pops PopupMenu up at the mouse cursor.
  void ShowMenu();
  void Minimize();
  void Restore();

  void SetOnClick(NotifyEvent handler) { onClick_ = std::move(handler); }
  void SetOnDblClick(NotifyEvent handler) { onDblClick_ = std::move(handler); }
  void SetOnMouseDown(MouseEvent handler) { onMouseDown_ = std::move(handler); }
  void SetOnMouseUp(MouseEvent handler) { onMouseUp_ = std::move(handler); }
  void SetOnMinimize(NotifyEvent handler) { onMinimize_ = std::move(handler); }
  void SetOnRestore(NotifyEvent handler) { onRestore_ = std::move(handler); }

  // What the tray reports (QSystemTrayIcon::activated); the handlers' exceptions are shown.
  void TrayActivated(QSystemTrayIcon::ActivationReason reason);
  // The end of the double-click time after a single click, and one animation step; the
  // component's timers call them.
  void DoOnDblClickTimer();
  void DoOnAnimate();

  // The clock the double-click time is measured on (the system's steady clock by default).
  void SetClock(const platform::ISteadyClock& clock) { clock_ = &clock; }
  int DoubleClickTime() const noexcept { return dblClickTimer_.Interval(); }
  bool DoubleClickPending() const noexcept { return dblClickTimer_.Enabled(); }
  // Qt's icon; null while the icon waits for a tray to come (see above).
  const QSystemTrayIcon* TrayIcon() const noexcept { return trayIcon_.get(); }

 protected:
  virtual void DoClick();
  virtual void DoDblClick();
  virtual void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);

 private:
  void LeftButtonUp(std::chrono::steady_clock::time_point now);
  // Reports a single click whose double-click time is over though its tick has not come.
  void EndExpiredClick(std::chrono::steady_clock::time_point now);
  void ActOn(TCTrayIconMessage message);
  void MouseDownAt(TMouseButton button);
  void MouseUpAt(TMouseButton button);
  // Makes Qt's icon with the component's picture, hint, menu and visibility.
  void MakeTrayIcon();
  void GiveMenu();
  void TrayCame();

  std::unique_ptr<QSystemTrayIcon> trayIcon_;
  TrayArrival* arrival_ = nullptr;  // while the icon waits for a tray
  platform::TTimer animateTimer_;
  platform::TTimer dblClickTimer_;
  const platform::ISteadyClock* clock_ = &platform::SystemSteadyClock();
  std::chrono::steady_clock::time_point firstUp_;

  bool visible_ = false;
  bool hide_ = true;
  bool loaded_ = false;
  bool animate_ = false;
  std::string hint_;
  QPointer<QMenu> popupMenu_;
  TCTrayIconMessage restoreOn_ = imDoubleClick;
  TCTrayIconMessage popupMenuOn_ = imNone;
  std::vector<QIcon> icons_;
  int iconIndex_ = 0;
  QIcon icon_;

  NotifyEvent onClick_, onDblClick_, onMinimize_, onRestore_;
  MouseEvent onMouseDown_, onMouseUp_;
};
