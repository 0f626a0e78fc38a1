#pragma once
// Runs the Qt event loop until a condition holds, within a bound far above what it takes on a
// busy machine (a minute, unless the caller gives its own).
#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::minutes(1)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testing_support
