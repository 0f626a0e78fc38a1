#pragma once
// How long the GUI thread waits for the X server's answers before it goes on without them: the
// server answers at once, a busy machine may take a while, and one that another client holds (a
// server grab) answers nobody else until it lets go. The look-ups made for one purpose (a hand-back
// of the focus, a place for the popup) share one deadline, so that together they wait no longer.
#include <chrono>

namespace platform {

constexpr std::chrono::milliseconds kAnswerBound(500);

// The deadline of look-ups that start now.
inline std::chrono::steady_clock::time_point AnswerDeadline() {
  return std::chrono::steady_clock::now() + kAnswerBound;
}

}  // namespace platform
