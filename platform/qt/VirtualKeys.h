#pragma once
// The hot-key setting keeps a Windows virtual-key code and modifier bits. This table maps
// the codes to X key symbols (for the key grab) and to Qt keys (for editing the setting).
// Keys whose meaning moves with the keyboard layout follow the US layout, as Windows
// documents them.
#include <cstdint>

namespace platform {

constexpr int kHotKeyShift = 0x40000;
constexpr int kHotKeyAlt = 0x20000;
constexpr int kHotKeyCtrl = 0x10000;

struct HotKeyCode {
  unsigned virtualKey = 0;  // the low 16 bits of the setting
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

HotKeyCode DecodeHotKeyCode(int code) noexcept;
int EncodeHotKeyCode(const HotKeyCode& key) noexcept;

// Whether the code may be taken from the whole desktop: a key with Ctrl or Alt, or a function
// key F1 to F24 alone. Any other key (a letter, an arrow, Shift with a key) is typing that
// every program needs. False for 0.
bool IsDesktopHotKeyCode(int code) noexcept;

// The X key symbol of a virtual key, 0 when the table has none.
std::uint32_t KeysymOfVirtualKey(unsigned virtualKey) noexcept;
// The Qt key (Qt::Key) of a virtual key and whether it is on the number pad; 0 when none.
int QtKeyOfVirtualKey(unsigned virtualKey, bool* keypad = nullptr) noexcept;
// The virtual key of a Qt key, the number-pad keys told apart by keypad; 0 when none.
unsigned VirtualKeyOfQtKey(int qtKey, bool keypad = false) noexcept;

}  // namespace platform
