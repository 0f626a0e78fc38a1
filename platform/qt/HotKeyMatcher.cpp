/*
 * Tracks which registered id an X key event stands for, ignoring the lock modifiers both when
 * listing the grab variants and when matching presses.
 */
#include "platform/qt/HotKeyMatcher.h"

#include <algorithm>

namespace platform {

std::vector<std::uint16_t> HotKeyMatcher::LockVariants(std::uint16_t modifiers) const {
  // Control (4) with a NumLock mask of 16 gives 4, 6, 20 and 22; with no NumLock mask, only 4 and
  // 6.
  std::vector<std::uint16_t> variants{modifiers, static_cast<std::uint16_t>(modifiers | kLockMask)};
  if (numLockMask_ != 0) {
    variants.push_back(static_cast<std::uint16_t>(modifiers | numLockMask_));
    variants.push_back(static_cast<std::uint16_t>(modifiers | numLockMask_ | kLockMask));
  }
  return variants;
}

void HotKeyMatcher::Add(int id, std::vector<std::uint8_t> keycodes, std::uint16_t modifiers) {
  // Adding an id again replaces its entry.
  Remove(id);
  entries_.push_back({id, std::move(keycodes), modifiers});
}

void HotKeyMatcher::Remove(int id) {
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

bool HotKeyMatcher::Contains(int id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& entry) { return entry.id == id; });
}

std::optional<int> HotKeyMatcher::Match(std::uint8_t keycode, std::uint16_t state) const {
  // State 22 (Control, Lock, NumLock 16) leaves 4 and matches a Control entry; bits above the
  // eight modifiers are dropped.
  const std::uint16_t modifiers = state & kModifierBits & ~(kLockMask | numLockMask_);
  for (const Entry& entry : entries_) {
    if (entry.modifiers != modifiers) continue;
    // The first entry added wins when two share a key.
    if (std::find(entry.keycodes.begin(), entry.keycodes.end(), keycode) != entry.keycodes.end()) return entry.id;
  }
  return std::nullopt;
}

}  // namespace platform
