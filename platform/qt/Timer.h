#pragma once
// The program's timer, with the rules its code was written for: setting Enabled or
// Interval to the value it already has leaves the countdown alone, setting the interval
// of an enabled timer starts the countdown again, and setting the interval never enables
// the timer. It counts only while enabled, with an interval above 0 and a handler.
// A bare QTimer::start() would restart a running countdown.
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// An interval worked out from a setting, counted in 64 bits and held at the longest the
// timer counts (INT_MAX ms, some 24 days): a product that overflowed an int would wrap
// round to another interval or to a negative one, which never fires.
int TimerInterval(std::int64_t milliseconds) noexcept;

class TTimer : public QObject {
 public:
  using Handler = std::function<void()>;

  // Enabled, 1000 ms, like a timer just put on a form; most owners disable it at once.
  explicit TTimer(QObject* parent = nullptr);

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const noexcept { return interval_; }
  void SetInterval(int milliseconds);
  // Runs on every tick; an exception it throws is shown (platform/ExceptionDisplay.h).
  void SetOnTimer(Handler handler);

  // Milliseconds to the next tick, or -1 when the timer does not count.
  int RemainingTime() const { return timer_.remainingTime(); }

 private:
  void Update();

  QTimer timer_;
  Handler handler_;
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace platform
