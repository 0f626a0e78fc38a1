/*
 * Checks that both string forms write a 32-bit value in plain decimal, with a minus sign and no
 * padding, at both ends of the range.
 */
#include "common/IntToString.h"

#include <gtest/gtest.h>

#include <climits>

TEST(IntToString, DecimalWithoutPaddingOrGrouping) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{-42, "-42"}, Case{1000000, "1000000"},
                        Case{INT32_MAX, "2147483647"}, Case{INT32_MIN, "-2147483648"}}) {
    EXPECT_EQ(IntToStdString(c.value), c.text);
    // The wide form is the same ASCII text widened one character at a time.
    EXPECT_EQ(IntToWString(c.value), std::wstring(c.text, c.text + std::char_traits<char>::length(c.text)));
  }
}
