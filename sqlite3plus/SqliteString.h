#pragma once
// The wrapper's string classes: the standard strings under the wrapper's own names.
// SqliteStringW is the program's wide text; the wrapper turns it into UTF-16 at the library.
// SqliteStringA is narrow text, UTF-8 as every narrow text of the program.
#include "sqlite3plus/Utf16.h"

#include <concepts>
#include <string>

namespace sqlite3plus {

template <class Char>
class SqliteStringT : public std::basic_string<Char> {
 public:
  using std::basic_string<Char>::basic_string;
  SqliteStringT() = default;
  SqliteStringT(const std::basic_string<Char>& text) : std::basic_string<Char>(text) {}  // NOLINT: a string is one
  SqliteStringT(const SqliteStringT&) = default;
  SqliteStringT(SqliteStringT&&) noexcept = default;
  SqliteStringT& operator=(const SqliteStringT&) = default;
  SqliteStringT& operator=(SqliteStringT&&) noexcept = default;
  virtual ~SqliteStringT() = default;

  // The narrow form of a wide text.
  static SqliteStringT fromWide(const std::wstring& wide)
    requires std::same_as<Char, char>
  {
    return SqliteStringT(ToUtf8(wide));
  }
};

using SqliteStringW = SqliteStringT<wchar_t>;
using SqliteStringA = SqliteStringT<char>;

}  // namespace sqlite3plus
