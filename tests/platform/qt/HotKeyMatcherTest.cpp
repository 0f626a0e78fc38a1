/*
 * Tests HotKeyMatcher, built with the mask of the NumLock modifier. LockVariants gives the
 * modifier sets to grab for one hot key, Add ties an id to keycodes and modifiers, and Match maps
 * a pressed keycode and state to an id or nullopt. CapsLock, NumLock and pointer button bits in
 * the state do not change a match, but any other modifier must be exactly as added.
 */
#include "platform/qt/HotKeyMatcher.h"

#include <gtest/gtest.h>

namespace {

using Matcher = platform::HotKeyMatcher;
constexpr std::uint16_t kNumLock = 1 << 4;  // Mod2
constexpr std::uint16_t kCtrlAlt = Matcher::kControlMask | Matcher::kMod1Mask;
// A pointer button bit in the state; one case shows it does not stop a match.
constexpr std::uint16_t kButton1 = 1 << 8;

TEST(HotKeyMatcher, GrabsEveryLockState) {
  const Matcher matcher(kNumLock);
  EXPECT_EQ(matcher.LockVariants(kCtrlAlt),
            (std::vector<std::uint16_t>{kCtrlAlt, kCtrlAlt | Matcher::kLockMask, kCtrlAlt | kNumLock,
                                        kCtrlAlt | kNumLock | Matcher::kLockMask}));
}

struct PressCase {
  std::uint8_t keycode;
  std::uint16_t state;
  std::optional<int> id;
};

class HotKeyPress : public testing::TestWithParam<PressCase> {};

TEST_P(HotKeyPress, MatchesTheKeyWithExactlyItsModifiersWhateverTheLocks) {
  Matcher matcher(kNumLock);
  // Id 1 sits on two keycodes, and id 2 has no modifiers, so only lock bits may come with keycode
  // 10.
  matcher.Add(1, {44, 45}, kCtrlAlt);
  matcher.Add(2, {10}, 0);
  EXPECT_EQ(matcher.Match(GetParam().keycode, GetParam().state), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotKeyPress,
    testing::Values(PressCase{44, kCtrlAlt, 1}, PressCase{45, kCtrlAlt, 1},
                    PressCase{44, kCtrlAlt | Matcher::kLockMask, 1}, PressCase{44, kCtrlAlt | kNumLock, 1},
                    PressCase{44, kCtrlAlt | kNumLock | Matcher::kLockMask | kButton1, 1},
                    PressCase{44, kCtrlAlt | Matcher::kShiftMask, std::nullopt},
                    PressCase{44, Matcher::kControlMask, std::nullopt}, PressCase{46, kCtrlAlt, std::nullopt},
                    PressCase{10, kNumLock, 2}, PressCase{10, Matcher::kShiftMask, std::nullopt}));

TEST(HotKeyMatcher, RemovedIdsNoLongerMatch) {
  Matcher matcher(kNumLock);
  matcher.Add(1, {44}, kCtrlAlt);
  EXPECT_TRUE(matcher.Contains(1));
  matcher.Remove(1);
  EXPECT_FALSE(matcher.Contains(1));
  // After Remove, the id's key no longer matches.
  EXPECT_EQ(matcher.Match(44, kCtrlAlt), std::nullopt);
}

}  // namespace
