#pragma once
// Which registered hot key an X key press is. A grab is made once per lock state (NumLock,
// CapsLock), so the press matches whatever those locks are; any other modifier must be
// exactly the registered ones.
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class HotKeyMatcher {
 public:
  // The modifier bits of an X key event: Shift, Lock, Control, Mod1 (Alt) to Mod5.
  static constexpr std::uint16_t kShiftMask = 1 << 0;
  static constexpr std::uint16_t kLockMask = 1 << 1;
  static constexpr std::uint16_t kControlMask = 1 << 2;
  static constexpr std::uint16_t kMod1Mask = 1 << 3;
  static constexpr std::uint16_t kModifierBits = 0xFF;

  explicit HotKeyMatcher(std::uint16_t numLockMask) : numLockMask_(numLockMask) {}

  // The modifier sets to grab for modifiers: with and without NumLock and CapsLock.
  std::vector<std::uint16_t> LockVariants(std::uint16_t modifiers) const;

  void Add(int id, std::vector<std::uint8_t> keycodes, std::uint16_t modifiers);
  void Remove(int id);
  bool Contains(int id) const;

  // The id whose key and modifiers the press carries.
  std::optional<int> Match(std::uint8_t keycode, std::uint16_t state) const;

 private:
  struct Entry {
    int id;
    std::vector<std::uint8_t> keycodes;
    std::uint16_t modifiers;
  };
  std::uint16_t numLockMask_;
  std::vector<Entry> entries_;
};

}  // namespace platform
