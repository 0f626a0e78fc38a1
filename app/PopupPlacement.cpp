/*
 * Computes the popup's rectangle from the primary screen's work area and the frames of the
 * program's other visible top-level windows, and watches for changes that call for a new
 * computation. Place tries, in turn, keeping the current spot, a spot clear of all windows, and a
 * spot clear of the active window's chain, all under one deadline. Watch installs an
 * application-wide event filter and a work-area signal. Both feed ChangeLater, which gathers a
 * burst of changes into one deferred onChange call.
 */
#include "app/PopupPlacement.h"

#include "components/WorkArea.h"
#include "platform/qt/AnswerBound.h"
#include "platform/qt/EventHandOver.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

// Empty without a primary screen, which makes Place return no place.
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? components::WorkAreaOf(*screen) : QRect();
}

// The frame of a window of the program's that the user sees and works in: none for a menu, a tool
// tip or the like, nor the tray icon (which lies outside the work area).
std::optional<QRect> OnTheDesktop(const QWidget& window, const QRect& workArea,
                                  std::chrono::steady_clock::time_point deadline) {
  // Transient window kinds never count as obstacles.
  switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return std::nullopt;
    default: break;
  }
  if (!window.isVisible() || window.isMinimized()) return std::nullopt;
  const QRect frame = components::FrameOf(window, deadline);
  // A frame outside the work area, such as the tray icon's, is dropped.
  return frame.intersects(workArea) ? std::optional<QRect>(frame) : std::nullopt;
}

}  // namespace

// Parented to the popup, so this object lives exactly as long as the popup.
PopupPlacement::PopupPlacement(QWidget& popup, std::function<void(bool workAreaChanged)> onChange)
    : QObject(&popup), popup_(popup), onChange_(std::move(onChange)) {}

std::vector<QRect> PopupPlacement::ProgramWindows(const QWidget* except, Deadline deadline) const {
  const QRect workArea = WorkArea();
  std::vector<QRect> frames;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window == &popup_ || window == except) continue;
    if (const std::optional<QRect> frame = OnTheDesktop(*window, workArea, deadline)) frames.push_back(*frame);
  }
  return frames;
}

std::optional<QRect> PopupPlacement::Place(bool fromCorner, const QWidget* except) const {
  // One deadline for the whole placement, shared by every window measured.
  return Place(fromCorner, except, platform::AnswerDeadline());
}

std::optional<QRect> PopupPlacement::Place(bool fromCorner, const QWidget* except, Deadline deadline) const {
  const QRect workArea = WorkArea();
  if (workArea.isEmpty()) return std::nullopt;
  const QSize size = popup_.frameGeometry().size();
  const std::vector<QRect> windows = ProgramWindows(except, deadline);
  const QRect now = popup_.frameGeometry();
  // Staying is allowed only when the corner is not asked for and the showing popup lies wholly
  // inside the work area.
  const bool stays = !fromCorner && popup_.isVisible() && workArea.contains(now);
  if (stays && std::none_of(windows.begin(), windows.end(), [&](const QRect& window) { return window.intersects(now); })) {
    return now;
  }
  if (std::optional<QRect> clearOfAll = windows::PopupPlace(workArea, size, windows)) return clearOfAll;
  // Clear of the window the user works in, at least, with the windows it belongs to (a
  // question's window, a file dialog's); where the user works in none of them, a showing popup
  // stays where it is, else the corner.
  std::vector<QRect> workedIn;
  // Walks from the active window up through the windows its parents belong to, e.g. from a file
  // dialog to the window that opened it.
  for (const QWidget* window = WorkedIn(); window;
       window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
    if (window == &popup_ || window == except) continue;
    if (const std::optional<QRect> frame = OnTheDesktop(*window, workArea, deadline)) workedIn.push_back(*frame);
  }
  // With no window worked in, a place always results: the current spot if staying is allowed, else
  // the corner.
  if (workedIn.empty()) return stays ? now : windows::PopupCorner(workArea, size);
  // This may still be empty: the popup then has no place and waits.
  return windows::PopupPlace(workArea, size, workedIn);
}

const QWidget* PopupPlacement::WorkedIn() const {
  const QWidget* active = QApplication::activeWindow();
  return active == &popup_ ? nullptr : active;
}

windows::PopupRoom PopupPlacement::RoomBeside(const QWidget& opening) const {
  const Deadline deadline = platform::AnswerDeadline();
  windows::PopupRoom room;
  room.size = popup_.frameGeometry().size();
  // A hidden popup counts at the place it would take from the corner, leaving the opening window
  // out; with no place, it counts as an empty rectangle.
  room.place = popup_.isVisible() ? popup_.frameGeometry() : Place(true, &opening, deadline).value_or(QRect());
  room.otherWindows = ProgramWindows(&opening, deadline);
  return room;
}

void PopupPlacement::Watch(bool on) {
  // A repeated call with the same value does nothing, so the filter is installed only once;
  // without an application there is nothing to watch.
  if (on == watching_ || !qApp) return;
  watching_ = on;
  if (on) {
    qApp->installEventFilter(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      workArea_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] { ChangeLater(true); });
    }
  } else {
    qApp->removeEventFilter(this);
    disconnect(workArea_);
  }
}

void PopupPlacement::ChangeLater(bool workArea) {
  // A work-area change is remembered until the queued call runs, even when later window changes
  // queue nothing more.
  workAreaChanged_ = workAreaChanged_ || workArea;
  if (changeQueued_) return;
  changeQueued_ = true;
  // A zero-delay timer runs once the event loop turns, so a burst of events gives one onChange.
  // The flags are cleared before onChange, so a change it causes queues a new call.
  QTimer::singleShot(0, this, [this] {
    const bool workAreaChanged = workAreaChanged_;
    changeQueued_ = false;
    workAreaChanged_ = false;
    // If watching stopped meanwhile, the queued call does nothing.
    if (watching_) onChange_(workAreaChanged);
  });
}

bool PopupPlacement::eventFilter(QObject* watched, QEvent* event) {
  platform::AcquireEventHandOver(event);  // it sees every event, those posted from other threads too
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
      const auto* widget = qobject_cast<const QWidget*>(watched);
      // The popup's own moves are ignored, so placing it does not trigger placing it again.
      if (widget && widget->isWindow() && widget != &popup_) ChangeLater(false);
      break;
    }
    default: break;
  }
  // The event always goes on to its target.
  return false;
}
