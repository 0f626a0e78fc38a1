/*
 * Checks platform::ParseWholeNumber against a table of texts. Decimal digits, with an optional
 * sign and leading spaces, give an int32. Overflow, empty text, a lone sign, trailing characters
 * or spaces, hexadecimal, fractions and full-width digits give no value.
 */
#include "platform/WholeNumber.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  std::optional<std::int32_t> value;
};

class WholeNumber : public testing::TestWithParam<Case> {};

TEST_P(WholeNumber, ReadsDecimalIntegersOnly) {
  EXPECT_EQ(platform::ParseWholeNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// -2147483647 - 1 spells the lowest int32, since the literal 2147483648 does not fit in int.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumber,
    testing::Values(Case{"0", 0}, Case{"007", 7}, Case{"-15", -15}, Case{"+25", 25}, Case{"  12", 12},
                    Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1},
                    Case{"2147483648", std::nullopt}, Case{"-2147483649", std::nullopt},
                    Case{"99999999999999999999", std::nullopt}, Case{"", std::nullopt}, Case{"-", std::nullopt},
                    Case{"12x", std::nullopt}, Case{"12 ", std::nullopt}, Case{"0x10", std::nullopt},
                    Case{"1.5", std::nullopt}, Case{"１２", std::nullopt}));

}  // namespace
