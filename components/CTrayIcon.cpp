#include "components/CTrayIcon.h"

#include "components/TrayArrival.h"
#include "components/TrayHint.h"
#include "platform/ExceptionDisplay.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QStyleHints>
#include <QWidget>

namespace {

TShiftState KeysHeld() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  TShiftState shift = 0;
  if (keys & Qt::ShiftModifier) shift |= ssShift;
  if (keys & Qt::AltModifier) shift |= ssAlt;
  if (keys & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

TShiftState ButtonFlag(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
  }
  return 0;
}

}  // namespace

TCTrayIcon::TCTrayIcon(QObject* parent) : QObject(parent), animateTimer_(this), dblClickTimer_(this) {
  icon_ = QGuiApplication::windowIcon();
  animateTimer_.SetEnabled(false);
  animateTimer_.SetInterval(1000);
  animateTimer_.SetOnTimer([this] { DoOnAnimate(); });
  dblClickTimer_.SetEnabled(false);
  dblClickTimer_.SetInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  dblClickTimer_.SetOnTimer([this] { DoOnDblClickTimer(); });
  // A tray that comes between the first look and the watch is found by the second look.
  if (TrayArrival::Needed() && !TrayArrival::Present()) {
    arrival_ = new TrayArrival([this] { TrayCame(); }, this);
    if (!TrayArrival::Present()) return;
    delete arrival_;
    arrival_ = nullptr;
  }
  MakeTrayIcon();
}

TCTrayIcon::~TCTrayIcon() {
  if (trayIcon_) trayIcon_->hide();
}

bool TCTrayIcon::TrayAvailable() {
  return TrayArrival::Needed() ? TrayArrival::Present() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TCTrayIcon::MakeTrayIcon() {
  trayIcon_ = std::make_unique<QSystemTrayIcon>(this);
  QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated, this,
                   [this](QSystemTrayIcon::ActivationReason reason) { TrayActivated(reason); });
  if (!hint_.empty()) trayIcon_->setToolTip(QString::fromUtf8(hint_.data(), static_cast<qsizetype>(hint_.size())));
  Update();
  GiveMenu();
  trayIcon_->setVisible(visible_);
}

void TCTrayIcon::TrayCame() {
  if (!arrival_ || !TrayArrival::Present()) return;  // made already, or a watcher without a host yet
  arrival_->deleteLater();
  arrival_ = nullptr;
  MakeTrayIcon();
}

void TCTrayIcon::SetVisible(bool visible) {
  visible_ = visible;
  // Qt puts the icon in as soon as a tray appears; nothing here blocks for one.
  if (trayIcon_) trayIcon_->setVisible(visible);
  hide_ = visible;
}

void TCTrayIcon::SetPopupMenu(QMenu* menu) {
  popupMenu_ = menu;
  GiveMenu();
}

void TCTrayIcon::GiveMenu() {
  if (!trayIcon_) return;
  // Qt exports the menu where the tray is a StatusNotifierItem host (the menu then has a
  // platform menu). An XEmbed tray would pop it up on the right button's press on top of
  // whatever the owner pops up for the click it reports, so it keeps no menu there.
  trayIcon_->setContextMenu(popupMenu_);
  if (popupMenu_ && !popupMenu_->platformMenu()) trayIcon_->setContextMenu(nullptr);
}

void TCTrayIcon::SetHint(const std::string& hint) {
  if (hint == hint_ || HintByteLength(hint) >= kTrayHintLimit) return;
  hint_ = hint;
  if (trayIcon_) trayIcon_->setToolTip(QString::fromUtf8(hint_.data(), static_cast<qsizetype>(hint_.size())));
  Update();
}

void TCTrayIcon::SetIconIndex(int index) {
  iconIndex_ = index;
  if (!icons_.empty() && index >= 0 && static_cast<std::size_t>(index) < icons_.size()) icon_ = icons_[index];
  Update();
}

void TCTrayIcon::SetDefaultIcon() {
  icon_ = QGuiApplication::windowIcon();
  Update();
}

void TCTrayIcon::SetAnimate(bool animate) {
  if (!loaded_) {
    animate_ = animate;
    return;
  }
  if (icons_.empty()) return;
  animate_ = animate;
  animateTimer_.SetEnabled(animate);
}

void TCTrayIcon::Loaded() {
  loaded_ = true;
  if (!icons_.empty()) {
    animateTimer_.SetEnabled(animate_);
    SetIconIndex(iconIndex_);
  } else {
    animate_ = false;
    icon_ = QGuiApplication::windowIcon();
  }
  Update();
}

void TCTrayIcon::Update() {
  if (trayIcon_ && icon_.cacheKey() != trayIcon_->icon().cacheKey()) trayIcon_->setIcon(icon_);
}

void TCTrayIcon::ShowMenu() {
  if (QWidget* active = QApplication::activeWindow()) {
    active->raise();
    active->activateWindow();
  }
  if (popupMenu_) popupMenu_->popup(QCursor::pos());
}

void TCTrayIcon::Minimize() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && !window->isMinimized()) window->showMinimized();
  }
  if (NotifyEvent handler = onMinimize_) handler(this);
}

void TCTrayIcon::Restore() {
  QWidget* front = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isMinimized()) {
      window->showNormal();
      front = window;
    }
  }
  if (front) {
    front->raise();
    front->activateWindow();
  }
  if (NotifyEvent handler = onRestore_) handler(this);
}

void TCTrayIcon::ActOn(TCTrayIconMessage message) {
  if (restoreOn_ == message) Restore();
  if (popupMenuOn_ == message) ShowMenu();
}

void TCTrayIcon::DoClick() {
  ActOn(imClick);
  if (NotifyEvent handler = onClick_) handler(this);
}

void TCTrayIcon::DoDblClick() {
  ActOn(imDoubleClick);
  if (NotifyEvent handler = onDblClick_) handler(this);
}

void TCTrayIcon::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  ActOn(imMouseDown);
  if (MouseEvent handler = onMouseDown_) handler(this, button, shift, x, y);
}

void TCTrayIcon::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  ActOn(imMouseUp);
  if (MouseEvent handler = onMouseUp_) handler(this, button, shift, x, y);
}

void TCTrayIcon::MouseDownAt(TMouseButton button) {
  const QPoint at = QCursor::pos();
  DoMouseDown(button, KeysHeld() | ButtonFlag(button), at.x(), at.y());
}

void TCTrayIcon::MouseUpAt(TMouseButton button) {
  const QPoint at = QCursor::pos();
  DoMouseUp(button, KeysHeld() | ButtonFlag(button), at.x(), at.y());
}

void TCTrayIcon::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
  platform::RunHandler([&] {
    switch (reason) {
      case QSystemTrayIcon::Trigger: {  // a left click
        const auto now = clock_->Now();
        EndExpiredClick(now);
        // The second press of a double click is no press of its own.
        if (!dblClickTimer_.Enabled()) MouseDownAt(TMouseButton::mbLeft);
        LeftButtonUp(now);
        break;
      }
      case QSystemTrayIcon::DoubleClick: {  // a tray that tells the second press itself
        const auto now = clock_->Now();
        EndExpiredClick(now);
        LeftButtonUp(now);
        break;
      }
      case QSystemTrayIcon::Context:  // a right click
        MouseDownAt(TMouseButton::mbRight);
        MouseUpAt(TMouseButton::mbRight);
        ActOn(imRightClickUp);
        break;
      case QSystemTrayIcon::MiddleClick:
        MouseDownAt(TMouseButton::mbMiddle);
        MouseUpAt(TMouseButton::mbMiddle);
        break;
      case QSystemTrayIcon::Unknown:
        break;
    }
  });
}

void TCTrayIcon::EndExpiredClick(std::chrono::steady_clock::time_point now) {
  if (dblClickTimer_.Enabled() && now - firstUp_ >= std::chrono::milliseconds(dblClickTimer_.Interval())) {
    DoOnDblClickTimer();
  }
}

// A second left button-up within the double-click time of the first makes a double click;
// otherwise the first was a single click, reported when its time is over.
void TCTrayIcon::LeftButtonUp(std::chrono::steady_clock::time_point now) {
  if (dblClickTimer_.Enabled()) {
    dblClickTimer_.SetEnabled(false);
    DoDblClick();
    ActOn(imLeftDoubleClick);
    return;
  }
  firstUp_ = now;
  dblClickTimer_.SetEnabled(true);
}

void TCTrayIcon::DoOnDblClickTimer() {
  if (!dblClickTimer_.Enabled()) return;
  dblClickTimer_.SetEnabled(false);
  const QPoint at = QCursor::pos();
  const TShiftState shift = KeysHeld() | ssLeft;
  if (onClick_) DoClick();
  DoMouseUp(TMouseButton::mbLeft, shift, at.x(), at.y());
  ActOn(imLeftClickUp);
}

void TCTrayIcon::DoOnAnimate() {
  if (icons_.empty()) return;
  const int next = iconIndex_ + 1 >= static_cast<int>(icons_.size()) ? 0 : iconIndex_ + 1;
  SetIconIndex(next);
  Update();
}
