/*
 * Tests the free wrappers between wide text and multibyte code pages, and the form URL encoder.
 * Conversions must round-trip, count input only up to its first zero unit, and turn empty input
 * into empty output. On failure they return false and leave the output as it was; on success they
 * replace it.
 */
#include "service/text/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// The exact bytes of each code page are checked at the code-page layer; here the
// wrappers must carry both texts through every code page and back unchanged.
TEST(TextConversion, RoundTripsThroughEveryCodePage) {
  for (const unsigned codePage : {51932u, 932u, 65001u}) {
    for (const std::wstring text : {L"テスト", L"①㈱～－", L"a b\r\n"}) {
      SCOPED_TRACE(codePage);
      // Seeding with "old" shows that a success replaces what the output held.
      std::string bytes = "old";
      ASSERT_TRUE(UnicodeToMultiByte(bytes, text, codePage));
      EXPECT_NE(bytes, "old");
      std::wstring back = L"old";
      ASSERT_TRUE(MultiByteToUnicode(back, bytes, codePage));
      EXPECT_EQ(back, text);
    }
  }
}

TEST(TextConversion, EmptyInputGivesEmptyOutput) {
  std::string bytes = "old";
  EXPECT_TRUE(UnicodeToMultiByte(bytes, L"", 51932));
  EXPECT_EQ(bytes, "");
  std::wstring text = L"old";
  EXPECT_TRUE(MultiByteToUnicode(text, "", 51932));
  EXPECT_EQ(text, L"");
}

// The input counts up to its first zero unit, so whatever follows it, even what
// cannot be converted, plays no part.
TEST(TextConversion, InputEndsAtFirstZeroUnit) {
  std::string bytes;
  // The character after the zero cannot be encoded in this code page, as the failure test shows,
  // so success proves the input stopped at the zero.
  EXPECT_TRUE(UnicodeToMultiByte(bytes, L"テ\0\U0001F600ト"s, 51932));
  EXPECT_EQ(bytes, "\xA5\xC6");
  std::wstring text;
  EXPECT_TRUE(MultiByteToUnicode(text, "\xA5\xC6\0\xA5"s, 51932));
  EXPECT_EQ(text, L"テ");
  EXPECT_TRUE(MultiByteToUnicode(text, "\0\xA5\xC6"s, 51932));
  EXPECT_EQ(text, L"");
}

TEST(TextConversion, FailureLeavesOutputUntouched) {
  struct Encode {
    const wchar_t* text;
    unsigned codePage;
  };
  // Each case pairs text with a code page that cannot encode all of it.
  for (const Encode& c : {Encode{L"テスト\U0001F600", 51932}, Encode{L"a\u00E9", 932}, Encode{L"テスト", 1252}}) {
    std::string bytes = "kept";
    EXPECT_FALSE(UnicodeToMultiByte(bytes, c.text, c.codePage)) << c.codePage;
    EXPECT_EQ(bytes, "kept");
  }
  struct Decode {
    std::string bytes;
    unsigned codePage;
  };
  // Truncated multibyte sequences and an overlong UTF-8 form must be rejected rather than
  // replaced.
  for (const Decode& c : {Decode{"\xA5\xC6\xA5", 51932}, Decode{"ok\x83", 932}, Decode{"\xE3\x83", 65001},
                          Decode{"\xC0\xAF", 65001}}) {
    std::wstring text = L"kept";
    EXPECT_FALSE(MultiByteToUnicode(text, c.bytes, c.codePage)) << c.codePage;
    EXPECT_EQ(text, L"kept");
  }
}

TEST(UrlEncode, EncodesForForms) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Space becomes +, and letters, digits and !$'()*,-._ pass. Every other byte, ~, zero and high
  // bytes included, becomes % and two upper-case hex digits.
  const Case cases[] = {
      {"a b&c=d", "a+b%26c%3Dd"},
      {"taro.yamada-x_y@example.com", "taro.yamada-x_y%40example.com"},
      {"\xA4", "%A4"},
      {"~", "%7E"},
      {"", ""},
      {"AZaz09!$'()*,-._", "AZaz09!$'()*,-._"},
      {"+%/?#\"", "%2B%25%2F%3F%23%22"},
      {"\0\x1F\x7F\xFF"s, "%00%1F%7F%FF"},
      {"\xA5\xC6\xA5\xB9\xA5\xC8 1", "%A5%C6%A5%B9%A5%C8+1"},
  };
  for (const Case& c : cases) {
    std::string out = "previous";
    UrlEncode(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace
