/*
 * Converts the program's wide text to UTF-16 and UTF-8 for SQLite, and UTF-16 back to wide text.
 * Each code unit goes through one validity rule, so a value that is no Unicode scalar comes out as
 * U+FFFD in either direction.
 */
#include "sqlite3plus/Utf16.h"

namespace sqlite3plus {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

char32_t Valid(wchar_t unit) {
  const auto c = static_cast<char32_t>(unit);
  // The cast turns a negative wchar_t into a huge char32_t, which the range test then replaces as
  // well.
  return c > 0x10FFFF || IsSurrogate(c) ? kReplacement : c;
}

}  // namespace

std::u16string ToUtf16(std::wstring_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (const wchar_t unit : text) {
    const char32_t c = Valid(unit);
    if (c < 0x10000) {
      result.push_back(static_cast<char16_t>(c));
    } else {
      // Above the BMP a surrogate pair is built. For U+1F600 the offset is 0xF600, the high unit
      // is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
      const char32_t offset = c - 0x10000;
      result.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
  return result;
}

std::wstring FromUtf16(const char16_t* text, std::size_t length) {
  std::wstring result;
  result.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t unit = text[i];
    // A high surrogate joins only a low one that follows it within length. D83D DE00 gives 0x10000
    // + 0xF400 + 0x200 = U+1F600. An unpaired half falls to the else branch and becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      result.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else {
      result.push_back(static_cast<wchar_t>(IsSurrogate(unit) ? kReplacement : unit));
    }
  }
  return result;
}

std::string ToUtf8(std::wstring_view text) {
  std::string result;
  result.reserve(text.size());
  for (const wchar_t unit : text) {
    const char32_t c = Valid(unit);
    // Each character takes the shortest form for its range. U+00E9 takes two bytes: 0xC0 | 3 =
    // 0xC3 and 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
      result.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (c >> 6)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (c >> 12)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xF0 | (c >> 18)));
      result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return result;
}

}  // namespace sqlite3plus
