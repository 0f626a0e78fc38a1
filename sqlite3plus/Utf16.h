#pragma once
// The program's wide text (UTF-32 in std::wstring) at the SQLite boundary, which speaks UTF-16.
// A code unit that is no character (a lone surrogate, a value past U+10FFFF) becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace sqlite3plus {

std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(const char16_t* text, std::size_t length);
// UTF-8, the narrow text of messages and file names.
std::string ToUtf8(std::wstring_view text);

}  // namespace sqlite3plus
