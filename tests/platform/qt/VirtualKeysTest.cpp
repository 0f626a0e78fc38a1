/*
 * Tests the key-code conversions. Virtual-key codes map to X key symbols, with 0 for codes outside
 * the table. A hot-key setting splits into a virtual key plus Ctrl, Alt and Shift flags and joins
 * back. Qt keys map to virtual keys and back, with a flag that tells the number pad apart.
 */
#include "platform/qt/VirtualKeys.h"

#include <Qt>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

// One row: a virtual-key code and the keysym expected, where 0 means no symbol.
struct KeyCase {
  unsigned virtualKey;
  std::uint32_t keysym;
};

class VirtualKeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTable, MapsToTheKeySymbol) {
  EXPECT_EQ(platform::KeysymOfVirtualKey(GetParam().virtualKey), GetParam().keysym) << std::hex << GetParam().virtualKey;
}

// Rows cover the ends of the ranges (letters, digits, F1 to F24, number pad) and codes with no
// symbol, including 0x1234, which is wider than a byte.
INSTANTIATE_TEST_SUITE_P(Cases, VirtualKeyTable,
                         testing::Values(KeyCase{0x41, XK_a}, KeyCase{0x5A, XK_z}, KeyCase{0x30, XK_0},
                                         KeyCase{0x39, XK_9}, KeyCase{0x70, XK_F1}, KeyCase{0x87, XK_F24},
                                         KeyCase{0x60, XK_KP_0}, KeyCase{0x6A, XK_KP_Multiply},
                                         KeyCase{0x20, XK_space}, KeyCase{0x0D, XK_Return}, KeyCase{0x21, XK_Prior},
                                         KeyCase{0x2E, XK_Delete}, KeyCase{0x1C, XK_Henkan},
                                         KeyCase{0x19, XK_Zenkaku_Hankaku}, KeyCase{0xBA, XK_semicolon},
                                         KeyCase{0xDE, XK_apostrophe}, KeyCase{0x00, 0u}, KeyCase{0x07, 0u},
                                         KeyCase{0x88, 0u}, KeyCase{0xFF, 0u}, KeyCase{0x1234, 0u}));

TEST(HotKeyCode, SplitsTheSettingIntoKeyAndModifiers) {
  const platform::HotKeyCode key = platform::DecodeHotKeyCode(0x4A | platform::kHotKeyCtrl | platform::kHotKeyAlt);
  EXPECT_EQ(key.virtualKey, 0x4Au);
  EXPECT_TRUE(key.ctrl);
  EXPECT_TRUE(key.alt);
  EXPECT_FALSE(key.shift);
  // Ctrl is 0x10000 and Alt 0x20000, so the code is 0x3004A and the key sits in the low bits.
  EXPECT_EQ(platform::EncodeHotKeyCode(key), 0x4A | 0x10000 | 0x20000);

  const platform::HotKeyCode onlyShift = platform::DecodeHotKeyCode(platform::kHotKeyShift);
  // A code with only a modifier bit decodes to key 0 with that flag set.
  EXPECT_EQ(onlyShift.virtualKey, 0u);
  EXPECT_TRUE(onlyShift.shift);
}

TEST(HotKeyCode, QtKeysMapBothWaysWithTheNumberPadApart) {
  EXPECT_EQ(platform::VirtualKeyOfQtKey(Qt::Key_J), 0x4Au);
  EXPECT_EQ(platform::VirtualKeyOfQtKey(Qt::Key_F12), 0x7Bu);
  EXPECT_EQ(platform::VirtualKeyOfQtKey(Qt::Key_Minus), 0xBDu);
  // The keypad flag changes the result: Minus is 0xBD on the main keyboard and 0x6D on the number
  // pad.
  EXPECT_EQ(platform::VirtualKeyOfQtKey(Qt::Key_Minus, true), 0x6Du);
  EXPECT_EQ(platform::VirtualKeyOfQtKey(Qt::Key_5, true), 0x65u);
  // A Qt key without a virtual key gives 0.
  EXPECT_EQ(platform::VirtualKeyOfQtKey(Qt::Key_Exclam), 0u);
  // For each byte-sized code that QtKeyOfVirtualKey maps to a nonzero key, the reverse map with
  // the reported keypad flag must return the same code.
  for (unsigned vk = 0; vk <= 0xFF; ++vk) {
    bool keypad = false;
    const int qtKey = platform::QtKeyOfVirtualKey(vk, &keypad);
    if (qtKey != 0) {
      EXPECT_EQ(platform::VirtualKeyOfQtKey(qtKey, keypad), vk) << std::hex << vk;
    }
  }
}

}  // namespace
