/*
 * Translates between the program's virtual-key codes and X keysyms or Qt keys, and packs hot keys
 * into one int. Every lookup goes through RowOf, which first computes a row for keys that run in
 * blocks and otherwise searches kNamedKeys. VirtualKeyOfQtKey scans the codes 0 to 0xFF through
 * the same RowOf, so both directions share one table.
 */
#include "platform/qt/VirtualKeys.h"

#include <Qt>
#include <X11/keysym.h>

#include <optional>

namespace platform {
namespace {

struct KeyRow {
  unsigned virtualKey;
  std::uint32_t keysym;
  int qtKey;
  // Set for number-pad keys, which share their Qt key with a main-keyboard key (Key_Minus,
  // Key_Comma, the digits); the flag is what tells the two apart.
  bool keypad;
};

constexpr KeyRow kNamedKeys[] = {
    {0x08, XK_BackSpace, Qt::Key_Backspace, false},
    {0x09, XK_Tab, Qt::Key_Tab, false},
    {0x0C, XK_Clear, Qt::Key_Clear, false},
    {0x0D, XK_Return, Qt::Key_Return, false},
    {0x13, XK_Pause, Qt::Key_Pause, false},
    {0x14, XK_Caps_Lock, Qt::Key_CapsLock, false},
    {0x15, XK_Hiragana_Katakana, Qt::Key_Hiragana_Katakana, false},  // VK_KANA
    {0x19, XK_Zenkaku_Hankaku, Qt::Key_Zenkaku_Hankaku, false},      // VK_KANJI
    {0x1B, XK_Escape, Qt::Key_Escape, false},
    {0x1C, XK_Henkan, Qt::Key_Henkan, false},      // VK_CONVERT
    {0x1D, XK_Muhenkan, Qt::Key_Muhenkan, false},  // VK_NONCONVERT
    {0x20, XK_space, Qt::Key_Space, false},
    {0x21, XK_Prior, Qt::Key_PageUp, false},
    {0x22, XK_Next, Qt::Key_PageDown, false},
    {0x23, XK_End, Qt::Key_End, false},
    {0x24, XK_Home, Qt::Key_Home, false},
    {0x25, XK_Left, Qt::Key_Left, false},
    {0x26, XK_Up, Qt::Key_Up, false},
    {0x27, XK_Right, Qt::Key_Right, false},
    {0x28, XK_Down, Qt::Key_Down, false},
    {0x29, XK_Select, Qt::Key_Select, false},
    {0x2B, XK_Execute, Qt::Key_Execute, false},
    {0x2C, XK_Print, Qt::Key_Print, false},  // VK_SNAPSHOT
    {0x2D, XK_Insert, Qt::Key_Insert, false},
    {0x2E, XK_Delete, Qt::Key_Delete, false},
    {0x2F, XK_Help, Qt::Key_Help, false},
    {0x5B, XK_Super_L, Qt::Key_Super_L, false},
    {0x5C, XK_Super_R, Qt::Key_Super_R, false},
    {0x5D, XK_Menu, Qt::Key_Menu, false},  // VK_APPS
    {0x6A, XK_KP_Multiply, Qt::Key_Asterisk, true},
    {0x6B, XK_KP_Add, Qt::Key_Plus, true},
    {0x6C, XK_KP_Separator, Qt::Key_Comma, true},
    {0x6D, XK_KP_Subtract, Qt::Key_Minus, true},
    {0x6E, XK_KP_Decimal, Qt::Key_Period, true},
    {0x6F, XK_KP_Divide, Qt::Key_Slash, true},
    {0x90, XK_Num_Lock, Qt::Key_NumLock, false},
    {0x91, XK_Scroll_Lock, Qt::Key_ScrollLock, false},
    {0xBA, XK_semicolon, Qt::Key_Semicolon, false},  // VK_OEM_1
    {0xBB, XK_equal, Qt::Key_Equal, false},          // VK_OEM_PLUS
    {0xBC, XK_comma, Qt::Key_Comma, false},          // VK_OEM_COMMA
    {0xBD, XK_minus, Qt::Key_Minus, false},          // VK_OEM_MINUS
    {0xBE, XK_period, Qt::Key_Period, false},        // VK_OEM_PERIOD
    {0xBF, XK_slash, Qt::Key_Slash, false},          // VK_OEM_2
    {0xC0, XK_grave, Qt::Key_QuoteLeft, false},      // VK_OEM_3
    {0xDB, XK_bracketleft, Qt::Key_BracketLeft, false},    // VK_OEM_4
    {0xDC, XK_backslash, Qt::Key_Backslash, false},        // VK_OEM_5
    {0xDD, XK_bracketright, Qt::Key_BracketRight, false},  // VK_OEM_6
    {0xDE, XK_apostrophe, Qt::Key_Apostrophe, false},      // VK_OEM_7
};

// F1 to F24.
constexpr unsigned kVkF1 = 0x70;
constexpr unsigned kVkF24 = 0x87;

// Digits, letters, the number pad's digits and F1 to F24 run in blocks.
std::optional<KeyRow> BlockRow(unsigned vk) {
  // Each block maps by offset: 0x33 is 3 past 0x30, giving XK_0 + 3 and Qt::Key_0 + 3.
  if (vk >= 0x30 && vk <= 0x39) return KeyRow{vk, XK_0 + (vk - 0x30), static_cast<int>(Qt::Key_0 + (vk - 0x30)), false};
  if (vk >= 0x41 && vk <= 0x5A) return KeyRow{vk, XK_a + (vk - 0x41), static_cast<int>(Qt::Key_A + (vk - 0x41)), false};
  // Number-pad digits take the XK_KP_ keysyms but the plain Qt digit keys, marked keypad.
  if (vk >= 0x60 && vk <= 0x69) return KeyRow{vk, XK_KP_0 + (vk - 0x60), static_cast<int>(Qt::Key_0 + (vk - 0x60)), true};
  if (vk >= kVkF1 && vk <= kVkF24) {
    return KeyRow{vk, XK_F1 + (vk - kVkF1), static_cast<int>(Qt::Key_F1 + (vk - kVkF1)), false};
  }
  return std::nullopt;
}

std::optional<KeyRow> RowOf(unsigned vk) {
  if (auto row = BlockRow(vk)) return row;
  for (const KeyRow& row : kNamedKeys) {
    if (row.virtualKey == vk) return row;
  }
  return std::nullopt;
}

}  // namespace

// The low 16 bits are the virtual key; the three flag constants are tested on their own, so other
// bits are ignored.
HotKeyCode DecodeHotKeyCode(int code) noexcept {
  HotKeyCode key;
  key.virtualKey = static_cast<unsigned>(code) & 0xFFFF;
  key.shift = (code & kHotKeyShift) != 0;
  key.alt = (code & kHotKeyAlt) != 0;
  key.ctrl = (code & kHotKeyCtrl) != 0;
  return key;
}

int EncodeHotKeyCode(const HotKeyCode& key) noexcept {
  // Masking the key to 16 bits, as DecodeHotKeyCode does, lets a decode followed by an encode keep
  // the key and the three flags.
  return static_cast<int>(key.virtualKey & 0xFFFF) | (key.shift ? kHotKeyShift : 0) | (key.alt ? kHotKeyAlt : 0) |
         (key.ctrl ? kHotKeyCtrl : 0);
}

bool IsDesktopHotKeyCode(int code) noexcept {
  const HotKeyCode key = DecodeHotKeyCode(code);
  // Any combination with Ctrl or Alt counts; otherwise only an unshifted F1 to F24, so plain F5 is
  // true while Shift+F5 and a bare letter are false.
  if (key.ctrl || key.alt) return true;
  return !key.shift && key.virtualKey >= kVkF1 && key.virtualKey <= kVkF24;
}

std::uint32_t KeysymOfVirtualKey(unsigned virtualKey) noexcept {
  const auto row = RowOf(virtualKey);
  return row ? row->keysym : 0;
}

int QtKeyOfVirtualKey(unsigned virtualKey, bool* keypad) noexcept {
  const auto row = RowOf(virtualKey);
  // keypad may be null; when given, it is false for an unknown code.
  if (keypad) *keypad = row && row->keypad;
  return row ? row->qtKey : 0;
}

unsigned VirtualKeyOfQtKey(int qtKey, bool keypad) noexcept {
  // The first code from 0 up that matches both the Qt key and the keypad flag wins: Qt::Key_0
  // gives 0x30 with keypad false and 0x60 with keypad true, Key_Minus gives 0xBD or 0x6D, and no
  // match returns 0.
  for (unsigned vk = 0; vk <= 0xFF; ++vk) {
    const auto row = RowOf(vk);
    if (row && row->qtKey == qtKey && row->keypad == keypad) return vk;
  }
  return 0;
}

}  // namespace platform
