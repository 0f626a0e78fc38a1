/*
 * Wraps the platform code-page converters so that only the text before any embedded zero is
 * converted, and percent-encodes bytes for form data.
 */
#include "service/text/TextConversion.h"

#include "platform/CodePage.h"

#include <string_view>

namespace {

template <typename Char>
std::basic_string_view<Char> UpToZero(const std::basic_string<Char>& text) {
  const auto end = text.find(Char(0));
  return std::basic_string_view<Char>(text.data(), end == text.npos ? text.size() : end);
}

// The letters, digits and marks that UrlEncode keeps as they are; every other byte except the
// space is escaped.
bool IsUnreserved(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '$': case '\'': case '(': case ')': case '*': case ',': case '-': case '.': case '_':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool MultiByteToUnicode(std::wstring& out, const std::string& in, unsigned codePage) {
  return platform::DecodeCodePage(codePage, UpToZero(in), out);
}

bool UnicodeToMultiByte(std::string& out, const std::wstring& in, unsigned codePage) {
  return platform::EncodeCodePage(codePage, UpToZero(in), out);
}

void UrlEncode(std::string& out, const std::string& in) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Three bytes per input byte covers the worst case, in which every byte is escaped.
  encoded.reserve(in.size() * 3 + 1);
  for (const char ch : in) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      encoded += '+';
    } else if (IsUnreserved(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  out = std::move(encoded);
}
