/*
 * Checks HintByteLength, the length of UTF-8 text once converted to the Japanese Windows code
 * page, and HintPrefix, which cuts text to a byte budget without splitting a character.
 */
#include "components/TrayHint.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

struct LengthCase {
  std::string text;
  std::size_t bytes;
};

class HintLength : public testing::TestWithParam<LengthCase> {};

TEST_P(HintLength, CountsBytesOfTheJapaneseWindowsCodePage) {
  EXPECT_EQ(HintByteLength(GetParam().text), GetParam().bytes) << GetParam().text;
}

// The Japanese case has 13 double-byte characters and one ASCII digit: 26 + 1 = 27 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, HintLength,
                         testing::Values(LengthCase{"", 0}, LengthCase{"Jubo Alert", 10},
                                         LengthCase{"新着メッセージが2件あります", 27},
                                         LengthCase{"ｶﾀｶﾅ", 4},          // half-width katakana: one byte each
                                         LengthCase{"①㈱～", 6},          // characters plain Shift-JIS lacks
                                         LengthCase{"😀", 1},             // not in the code page: one '?'
                                         LengthCase{"a\xFF" "b\xE3\x81", 5}));  // bytes that are not UTF-8

TEST(TrayHint, APrefixIsCutBetweenCharacters) {
  const std::string text = Repeat("a", 1) + Repeat("あ", 30);  // 61 bytes
  // Adding the 30th あ would take the 59 bytes to 61, over the budget of 60, so it is left out.
  EXPECT_EQ(HintPrefix(text, 60), Repeat("a", 1) + Repeat("あ", 29));
  EXPECT_EQ(HintPrefix(text, 61), text);
  // 31 あ make 62 bytes; 30 of them fill 60 exactly.
  EXPECT_EQ(HintPrefix(Repeat("あ", 31), 60), Repeat("あ", 30));
  EXPECT_EQ(HintPrefix("abc", 0), "");
}

}  // namespace
