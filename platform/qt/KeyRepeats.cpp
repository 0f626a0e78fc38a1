/*
 * Counts a press of a key already down as a repeat, queuing its code and time until a window's
 * press asks about it once.
 */
#include "platform/qt/KeyRepeats.h"

#include <algorithm>

namespace platform {

void KeyRepeats::Pressed(std::uint8_t code, std::uint32_t time, bool sent) {
  if (!down_.test(code)) {
    down_.set(code);
    sent_.set(code, sent);
    return;
  }
  // Only the newest kRemembered repeats are kept; the oldest go first.
  if (repeats_.size() == kRemembered) repeats_.pop_front();
  repeats_.emplace_back(code, time);
}

void KeyRepeats::Released(std::uint8_t code) { down_.reset(code); }

// A key stays down only if the keyboard still has it down or a client's event pressed it.
void KeyRepeats::StillDown(const Keys& keyboard) { down_ &= keyboard | sent_; }

bool KeyRepeats::Repeats(quint32 code, quint64 time) {
  if (code >= kKeys) return false;
  // The server's times are 32 bits wide, as Qt hands them on.
  const std::pair<std::uint8_t, std::uint32_t> press(static_cast<std::uint8_t>(code), static_cast<std::uint32_t>(time));
  const auto repeat = std::find(repeats_.begin(), repeats_.end(), press);
  if (repeat == repeats_.end()) return false;
  // Removed, so that each queued repeat answers one press only.
  repeats_.erase(repeat);
  return true;
}

}  // namespace platform
