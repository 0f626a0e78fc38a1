#include "platform/qt/Timer.h"

#include "platform/ExceptionDisplay.h"

#include <algorithm>
#include <limits>

namespace platform {

int TimerInterval(std::int64_t milliseconds) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<int>::max()));
}

TTimer::TTimer(QObject* parent) : QObject(parent), timer_(this) {
  // Precise: a coarse timer may fire up to 5 % early or late, and the check cycle is
  // measured from one check to the next.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    // A copy: the handler may destroy this timer with its owner.
    if (Handler handler = handler_) RunHandler(handler);
  });
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Update();
}

void TTimer::SetOnTimer(Handler handler) {
  handler_ = std::move(handler);
  Update();
}

void TTimer::Update() {
  timer_.stop();
  if (enabled_ && interval_ > 0 && handler_) timer_.start(interval_);
}

}  // namespace platform
