/*
 * Checks platform::EncodeCodePage, DecodeCodePage and DecodeCodePageInto for code pages 51932, 932
 * and 65001: exact round trips, failures that leave the output as it was, refusal of values that
 * are no character, and stops at a full output buffer. The ASCII-run shortcut and the IBM
 * extension rows of 51932 are compared against iconv's EUC-JP-MS decoding the whole text at once,
 * through the WholeEucJp helper and ExpectDecodedAsWhole. A last test runs conversions on two
 * threads at once to show they do not disturb each other.
 */
#include "platform/CodePage.h"

#include "platform/IbmExtensionRows.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using platform::DecodeCodePage;
using platform::EncodeCodePage;

namespace {

// One parameter: the text, the code page and the exact bytes the text must encode to and decode
// from.
struct RoundTrip {
  unsigned codePage;
  std::wstring text;
  std::string bytes;
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Encoding must give exactly c.bytes, and decoding those bytes must give back exactly c.text; the
// empty case shows that empty input succeeds with empty output.
TEST_P(CodePageRoundTrip, EncodesAndDecodesExactly) {
  const RoundTrip& c = GetParam();
  std::string bytes;
  ASSERT_TRUE(EncodeCodePage(c.codePage, c.text, bytes));
  EXPECT_EQ(bytes, c.bytes);
  std::wstring text;
  ASSERT_TRUE(DecodeCodePage(c.codePage, bytes, text));
  EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageRoundTrip,
    testing::Values(RoundTrip{51932, L"テスト", "\xA5\xC6\xA5\xB9\xA5\xC8"},
                    RoundTrip{51932, L"①㈱～－", "\xAD\xA1\xAD\xEA\xA1\xC1\xA1\xDD"},
                    RoundTrip{932, L"テスト", "\x83\x65\x83\x58\x83\x67"},
                    RoundTrip{932, L"①㈱～－", "\x87\x40\x87\x8A\x81\x60\x81\x7C"},
                    RoundTrip{65001, L"①㈱～－", "\xE2\x91\xA0\xE3\x88\xB1\xEF\xBD\x9E\xEF\xBC\x8D"},
                    RoundTrip{51932, L"", ""}),
    [](const testing::TestParamInfo<RoundTrip>& info) {
      // Names look like CodePage51932_0; the index keeps them unique, since 51932 and 932 each
      // appear more than once.
      return "CodePage" + std::to_string(info.param.codePage) + "_" + std::to_string(info.index);
    });

// Each call that fails must leave its output string as it was, not cleared or half written.
TEST(CodePage, FailureLeavesOutputUntouched) {
  std::string bytes = "kept";
  EXPECT_FALSE(EncodeCodePage(51932, L"a\U0001F600b", bytes));  // no emoji in EUC-JP
  EXPECT_EQ(bytes, "kept");
  std::wstring text = L"kept";
  EXPECT_FALSE(DecodeCodePage(51932, "\xA5", text));  // half a character
  EXPECT_FALSE(DecodeCodePage(65001, "\xFF", text));
  EXPECT_FALSE(DecodeCodePage(1252, "a", text));  // a code page we do not speak
  EXPECT_EQ(text, L"kept");
}

// Values above U+10FFFF and the surrogates 0xD800 and 0xDFFF are refused by every page, even after
// a valid 'a'.
TEST(CodePage, RefusesWhatIsNoCharacter) {
  for (const unsigned codePage : {65001u, 51932u, 932u}) {
    for (const wchar_t value : {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(0x7FFFFFFF),
                                static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF)}) {
      std::string bytes = "kept";
      EXPECT_FALSE(EncodeCodePage(codePage, std::wstring(L"a") + value, bytes)) << codePage << " " << static_cast<long>(value);
      EXPECT_EQ(bytes, "kept");
    }
  }
  std::string bytes;
  // U+10FFFF, the highest code point, is still accepted and written as four UTF-8 bytes.
  EXPECT_TRUE(EncodeCodePage(65001, L"\U0010FFFF", bytes));
  EXPECT_EQ(bytes, "\xF4\x8F\xBF\xBF");
}

// DecodeCodePageInto returns the number of characters written, or -1; with capacity 0, any input
// is -1, while empty input is 0.
TEST(CodePage, DecodingIntoNoSpaceFails) {
  wchar_t one[1];
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "abc", nullptr, 0), -1);
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "abc", one, 0), -1);
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "", nullptr, 0), 0);
  // With capacity 1 the call stops once 'a' is written and counts 1, without reporting the rest as
  // an error.
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "abc", one, 1), 1);
  EXPECT_EQ(one[0], L'a');
}

// ASCII runs are copied without iconv: mixed texts, stops at a full output and broken
// characters next to ASCII decode as a whole conversion would.
TEST(CodePage, MixedTextsDecodeAsAWholeConversionWould) {
  std::wstring text;
  ASSERT_TRUE(DecodeCodePage(51932, "<a href=\"x\">\xA5\xC6\xA5\xB9\xA5\xC8</a> (\xAD\xA1)\r", text));
  EXPECT_EQ(text, L"<a href=\"x\">テスト</a> (①)\r");
  ASSERT_TRUE(DecodeCodePage(65001, "a\xE2\x91\xA0" "b\xEF\xBD\x9E", text));
  EXPECT_EQ(text, L"a①b～");
  // A CP932 trail byte may be an ASCII byte: ソ is 83 5C, 表 95 5C.
  ASSERT_TRUE(DecodeCodePage(932, "x\x83\x5C\x95\x5Cy", text));
  EXPECT_EQ(text, L"xソ表y");
  ASSERT_TRUE(DecodeCodePage(932, "plain \\ ~", text));
  EXPECT_EQ(text, L"plain \\ ~");

  // A broken multi-byte sequence fails the whole decode, whether ASCII follows it or it ends the
  // text.
  EXPECT_FALSE(DecodeCodePage(51932, "ab\xA5" "cd", text));  // half a character before ASCII
  EXPECT_FALSE(DecodeCodePage(65001, "ab\xE2\x91" "cd", text));
  EXPECT_FALSE(DecodeCodePage(51932, "ab\xA5", text));

  wchar_t out[4];
  // Pure ASCII longer than the buffer fills all four slots and returns 4 rather than -1.
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "abcdef", out, 4), 4);
  EXPECT_EQ(std::wstring(out, 4), L"abcd");
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "ab\xA5\xC6\xA5\xB9\xA5\xC8", out, 4), 4);
  EXPECT_EQ(std::wstring(out, 4), L"abテス");
  // "abc" plus one two-byte character fills exactly 4 slots; "xyz" is never reached.
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "abc\xA5\xC6xyz", out, 4), 4);
  EXPECT_EQ(std::wstring(out, 4), L"abcテ");
  EXPECT_EQ(platform::DecodeCodePageInto(51932, "abcd\xA5", out, 4), 4);  // the rest is not looked at
  // With a CP932 text and capacity 3, the result is 'a' and two characters; the third and 'z' are
  // dropped.
  EXPECT_EQ(platform::DecodeCodePageInto(932, "a\x83\x65\x83\x58\x83\x67z", out, 3), 3);
  EXPECT_EQ(std::wstring(out, 3), L"aテス");
}

// 51932 has the NEC-selected IBM extension characters in JIS rows 89-92 (EUC-JP 0xF9A1-0xFCFE),
// cell for cell those of CP932's 0xED40-0xEEFC. In both, the codes in increasing order walk the
// four rows cell by cell.
struct IbmCell {
  std::string eucJp;
  std::string shiftJis;
};

// Pairs each EUC-JP code of rows 89-92 with the CP932 code at the same position. CP932 has 2 leads
// × 188 trails (0x40-0xFC without 0x7F) = 376 codes. EUC-JP has 4 leads × 94 trails = 376 cells,
// so shiftJis[cells.size()] always stays in range.
std::vector<IbmCell> IbmRowCells() {
  std::vector<std::string> shiftJis;
  for (int lead = 0xED; lead <= 0xEE; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) shiftJis.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  std::vector<IbmCell> cells;
  for (int lead = 0xF9; lead <= 0xFC; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      cells.push_back({{static_cast<char>(lead), static_cast<char>(trail)}, shiftJis[cells.size()]});
    }
  }
  return cells;
}

// The three-byte JIS X 0212 form that iconv's EUC-JP-MS writes for the character.
std::string EucJpMsBytes(const std::wstring& text) {
  // Converts from wide characters to EUC-JP-MS, the reverse of what WholeEucJp opens.
  const iconv_t cd = iconv_open("EUC-JP-MS", "WCHAR_T");
  // Sixteen bytes leave ample room for the single character this is called with.
  std::string out(16, '\0');
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(wchar_t);
  char* to = out.data();
  std::size_t outLeft = out.size();
  const bool converted = iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  // Keeps only the bytes iconv wrote, or returns an empty string when the conversion failed.
  out.resize(converted ? out.size() - outLeft : 0);
  return out;
}

TEST(CodePage, IbmExtensionRowsOf51932BothWays) {
  int characters = 0;
  // Of the 376 cells, CP932 gives none for two, so 374 are checked.
  for (const IbmCell& cell : IbmRowCells()) {
    std::wstring expected;
    if (!DecodeCodePage(932, cell.shiftJis, expected)) continue;  // two cells CP932 leaves empty
    ++characters;
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(static_cast<unsigned char>(cell.eucJp[0]))
                                    << static_cast<int>(static_cast<unsigned char>(cell.eucJp[1])));
    std::wstring text;
    // The angle brackets put ASCII on both sides of the code, so the ASCII-run path is exercised
    // too.
    ASSERT_TRUE(DecodeCodePage(51932, "<" + cell.eucJp + ">", text));
    EXPECT_EQ(text, L"<" + expected + L">");
    std::string bytes;
    ASSERT_TRUE(EncodeCodePage(51932, expected, bytes));
    // ￢ has a JIS X 0208 code of its own, which 51932 writes.
    EXPECT_EQ(bytes, expected == L"\uFFE2" ? "\xA2\xCC" : cell.eucJp);
    const std::string threeBytes = EucJpMsBytes(expected);
    // Only when iconv produced the three-byte JIS X 0212 form does 51932 also have to decode that
    // form to the same character.
    if (threeBytes.size() == 3) {
      ASSERT_TRUE(DecodeCodePage(51932, threeBytes, text));
      EXPECT_EQ(text, expected);
    }
  }
  EXPECT_EQ(characters, 374);
}

TEST(CodePage, IbmExtensionKanjiInNames) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  for (const Case& c : {Case{"\xFC\xE2", L"\u9AD9"}, Case{"\xF9\xF5", L"\uFA11"},
                        Case{"\xFC\xE2\xB6\xB6", L"髙橋"}, Case{"\xBB\xB3\xF9\xF5", L"山﨑"},
                        Case{"\xFC\xF1", L"ⅰ"}}) {
    std::string bytes;
    ASSERT_TRUE(EncodeCodePage(51932, c.text, bytes));
    EXPECT_EQ(bytes, c.bytes);
    std::wstring text;
    ASSERT_TRUE(DecodeCodePage(51932, c.bytes, text));
    EXPECT_EQ(text, c.text);
  }
  std::wstring text;
  // Two 0x8F-led three-byte forms mixed with two-byte codes and a space decode to the same
  // characters as their row 89-92 codes above.
  ASSERT_TRUE(DecodeCodePage(51932, "\x8F\xF4\xFB\xB6\xB6 \xBB\xB3\x8F\xF4\xBD", text));  // the JIS X 0212 forms
  EXPECT_EQ(text, L"髙橋 山﨑");
}

// What iconv's EUC-JP-MS makes of a whole text at once into out[0, capacity), rows 89-92 mended
// (what 51932 decoding has always meant): the characters, or -1 where the text goes wrong
// before out is full.
class WholeEucJp {
 public:
  // One conversion descriptor, owned by this object and closed once in the destructor; copying is
  // deleted so it is never closed twice.
  WholeEucJp() : cd_(iconv_open("WCHAR_T", "EUC-JP-MS")) {}
  WholeEucJp(const WholeEucJp&) = delete;
  WholeEucJp& operator=(const WholeEucJp&) = delete;
  ~WholeEucJp() { iconv_close(cd_); }

  long Decode(const std::string& bytes, wchar_t* out, std::size_t capacity) {
    // Calling iconv with null arguments resets the shift state, so each Decode starts as a fresh
    // conversion.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = reinterpret_cast<char*>(out);
    std::size_t outLeft = capacity * sizeof(wchar_t);
    // E2BIG only means out filled up, which counts as success with what fit; any other error, such
    // as a broken or cut-off sequence, gives -1.
    if (iconv(cd_, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) && errno != E2BIG) return -1;
    // Characters written = capacity minus the unused slots; for example, capacity 5 with 2 slots
    // left unused gives 3.
    const std::size_t characters = capacity - outLeft / sizeof(wchar_t);
    // The row 89-92 characters are mended in place, as 51932 decoding does, so the two results can
    // be compared.
    platform::MendIbmRowsDecoded(out, characters);
    return static_cast<long>(characters);
  }

 private:
  iconv_t cd_;
};

// Decodes the same bytes with the same capacity both ways, and requires an equal count and, when
// any characters were written, equal characters.
void ExpectDecodedAsWhole(WholeEucJp& whole, const std::string& bytes, std::size_t capacity) {
  std::vector<wchar_t> expected(capacity), decoded(capacity);
  const long expectedCount = whole.Decode(bytes, expected.data(), capacity);
  const long count = platform::DecodeCodePageInto(51932, bytes, decoded.data(), capacity);
  std::ostringstream hex;
  for (const char c : bytes) hex << ' ' << std::hex << static_cast<int>(static_cast<unsigned char>(c));
  ASSERT_EQ(count, expectedCount) << "bytes" << hex.str() << ", capacity " << capacity;
  if (count > 0) {
    EXPECT_EQ(std::wstring(decoded.data(), count), std::wstring(expected.data(), count)) << "bytes" << hex.str();
  }
}

// Every one- and two-byte code (and every three-byte one) between ASCII decodes as iconv decodes
// the whole text, and so do texts that mix them with bytes that are no character, cut at every
// size of output.
TEST(CodePage, EucJpDecodesAsIconvDecodesTheWholeText) {
  WholeEucJp whole;
  // Every lead byte alone after 'a', and then with each of the 256 possible trails between 'a' and
  // 'z'; capacities 4 and 5 always leave room, so only errors can differ.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    ExpectDecodedAsWhole(whole, std::string("a") + static_cast<char>(lead), 4);
    for (int trail = 0; trail <= 0xFF; ++trail) {
      ExpectDecodedAsWhole(whole, std::string("a") + static_cast<char>(lead) + static_cast<char>(trail) + "z", 5);
    }
  }
  // All 94 × 94 three-byte codes after 0x8F, between ASCII brackets.
  for (int second = 0xA1; second <= 0xFE; ++second) {
    for (int third = 0xA1; third <= 0xFE; ++third) {
      ExpectDecodedAsWhole(whole, std::string("<\x8F") + static_cast<char>(second) + static_cast<char>(third) + ">", 4);
    }
  }
  // Pieces include whole characters and lone or cut-off lead bytes, so random joins make broken
  // sequences next to ASCII and next to other characters.
  const std::vector<std::string> pieces = {"<a href=\"x\">", "\r", " ", "\xA5\xC6\xA5\xB9", "\xAD\xA1\xAD\xEA",
                                           "\xA1\xC1", "\x8E\xB1", "\xFC\xE2\xB6\xB6", "\x8F\xF4\xFB",
                                           "\xF5\xA1", "\xA9\xA1", "\xA5", "\x8E", "\x8F\xA1", "\xFF", "\x80"};
  // A fixed seed makes every run build the same 3000 texts, so a failure can be reproduced.
  std::mt19937 random(38);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes;
    const int count = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) bytes += pieces[random() % pieces.size()];
    // Capacity ranges from 1 to one more than the byte count, so some runs cut the output at every
    // length and others leave room for the whole text.
    ExpectDecodedAsWhole(whole, bytes, 1 + random() % (bytes.size() + 1));
  }
}

// Each thread does 2000 decodes into 51932 and 2000 encodes into 932, stopping with false at the
// first wrong result.
TEST(CodePage, ThreadsConvertIndependently) {
  auto work = [] {
    for (int i = 0; i < 2000; ++i) {
      std::wstring text;
      std::string bytes;
      if (!DecodeCodePage(51932, "\xA5\xC6", text) || text != L"テ") return false;
      if (!EncodeCodePage(932, text, bytes) || bytes != "\x83\x65") return false;
    }
    return true;
  };
  // Each thread writes only its own flag, and join comes before any read.
  bool first = false, second = false;
  std::thread a([&] { first = work(); });
  std::thread b([&] { second = work(); });
  a.join();
  b.join();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

}  // namespace
