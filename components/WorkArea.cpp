#include "components/WorkArea.h"

#include "platform/qt/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace components {

namespace {

// A window manager that keeps putting the window elsewhere is left alone after this many
// corrections.
constexpr int kMaxCorrections = 3;

}  // namespace

QRect PlacingArea(const QRect& area, qreal ratio) {
  return ratio == std::floor(ratio) ? area : area.adjusted(1, 1, -1, -1);
}

QRect WorkAreaOf(const QScreen& screen) { return PlacingArea(screen.availableGeometry(), screen.devicePixelRatio()); }

namespace {

qreal RatioOf(const QWidget& window) {
  return window.windowHandle() ? window.windowHandle()->devicePixelRatio() : window.devicePixelRatioF();
}

// The screen's pixels that the rectangle in the window's own pixels covers whole.
QRect NativeInside(const QRect& area, qreal ratio) {
  const QPoint topLeft(static_cast<int>(std::ceil(area.left() * ratio)),
                       static_cast<int>(std::ceil(area.top() * ratio)));
  const QPoint past(static_cast<int>(std::floor((area.left() + area.width()) * ratio)),
                    static_cast<int>(std::floor((area.top() + area.height()) * ratio)));
  return QRect(topLeft, past - QPoint(1, 1));
}

}  // namespace

FrameLook::FrameLook(const QWidget& window, std::chrono::steady_clock::time_point deadline)
    : ratio_(RatioOf(window)), native_(platform::NativeFrame(window, deadline)) {
  if (!native_) {
    frame_ = window.geometry().marginsAdded(platform::FrameMargins(window, deadline));
    return;
  }
  // Rounded outwards: the frame reaches no further than this.
  const QPoint topLeft(static_cast<int>(std::floor(native_->left() / ratio_)),
                       static_cast<int>(std::floor(native_->top() / ratio_)));
  const QPoint past(static_cast<int>(std::ceil((native_->left() + native_->width()) / ratio_)),
                    static_cast<int>(std::ceil((native_->top() + native_->height()) / ratio_)));
  frame_ = QRect(topLeft, past - QPoint(1, 1));
}

bool FrameLook::Inside(const QRect& area) const {
  return native_ ? NativeInside(area, ratio_).contains(*native_) : PlacingArea(area, ratio_).contains(frame_);
}

QRect InsideArea(const QRect& frame, const QRect& area) {
  QRect inside(frame.topLeft(), frame.size().boundedTo(area.size()));
  inside.moveLeft(std::clamp(inside.left(), area.left(), area.left() + area.width() - inside.width()));
  inside.moveTop(std::clamp(inside.top(), area.top(), area.top() + area.height() - inside.height()));
  return inside;
}

WorkAreaGuard::WorkAreaGuard(QWidget& window)
    : QObject(&window),
      window_(window),
      frameChanges_(window, [this](platform::FrameChange change) { WindowSystemChanged(change); }) {
  window.installEventFilter(this);
}

bool WorkAreaGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Show:
        if (!event->spontaneous()) {
          if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
          WatchScreen();
          framed_ = false;
          usersPlace_ = false;
          grabbed_ = false;
          StartPlacing();
        }
        break;
      case QEvent::Hide: framed_ = false; break;
      case QEvent::Move:
      case QEvent::Resize:
        // Where the X server tells nothing, the window manager's answer to a correction; once
        // the window is inside, a move is the user's.
        if (!frameChanges_.Active() && corrections_ > 0 && !settled_) FitLater();
        break;
      default: break;
    }
  } else if (event->type() == QEvent::Expose && window_.windowHandle() == watched &&
             window_.windowHandle()->isExposed() && window_.isVisible() && !framed_) {
    // On the screen, so framed by the window manager: the outer size is known.
    framed_ = true;
    FitLater();
  } else if (event->type() == QEvent::ScreenChangeInternal && window_.windowHandle() == watched) {
    WatchScreen();
  }
  return false;
}

void WorkAreaGuard::WatchScreen() {
  QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  if (screen == screen_) return;
  disconnect(areaChanged_);
  screen_ = screen;
  if (!screen) return;
  areaChanged_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] {
    usersPlace_ = false;
    StartPlacing();
    FitLater();
  });
}

void WorkAreaGuard::StartPlacing() {
  corrections_ = 0;
  settled_ = false;
}

void WorkAreaGuard::WindowSystemChanged(platform::FrameChange change) {
  if (change == platform::FrameChange::GrabBegan || change == platform::FrameChange::GrabEnded) {
    grabbed_ = change == platform::FrameChange::GrabBegan;
    return;
  }
  if (!window_.isVisible() || !framed_) return;
  const auto deadline = platform::AnswerDeadline();
  if (change == platform::FrameChange::FrameSet) {
    // The window manager's doing, not the user's.
    usersPlace_ = false;
    StartPlacing();
  } else if (platform::PointerButtonDown(deadline) || grabbed_ ||
             (settled_ && FrameOf(window_, deadline) != settledFrame_)) {
    // A drag of the window or of its edge, a change while the window manager holds the keyboard
    // (its move or resize by keys, also one begun before the window had settled), or a change
    // the program did not ask for of a window that had settled.
    usersPlace_ = true;
    return;
  }
  FitLater();
}

void WorkAreaGuard::FitLater() {
  // Looked at once the window system has told all of the change.
  if (fitQueued_) return;
  fitQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    fitQueued_ = false;
    Fit();
  });
}

void WorkAreaGuard::Fit() {
  if (!framed_ || usersPlace_ || !window_.isVisible()) return;
  const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = WorkAreaOf(*screen);
  const auto deadline = platform::AnswerDeadline();
  const FrameLook look(window_, deadline);
  const QRect frame = look.Frame();
  // The window manager has not answered the last correction yet: its answer comes.
  if (corrections_ > 0 && frame == corrected_) return;
  // A correction aims a pixel inside at a fractional scale.
  if (look.Inside(screen->availableGeometry()) || corrections_ >= kMaxCorrections) {
    settled_ = true;
    settledFrame_ = frame;
    return;
  }
  ++corrections_;
  corrected_ = frame;
  // One request for the place and the size of the client area, placed from the frame as the
  // window manager has it: Qt's own figure for the frame may still differ from it, and a move
  // and a resize asked for apart can reach the window manager with a place Qt had before.
  const QRect target = InsideArea(frame, area);
  const QMargins margins = platform::FrameMargins(window_, deadline);
  const QSize client = target.size().shrunkBy(margins);
  window_.setMinimumSize(window_.minimumSize().boundedTo(client));
  window_.setGeometry(QRect(target.topLeft() + QPoint(margins.left(), margins.top()), client));
}

}  // namespace components
