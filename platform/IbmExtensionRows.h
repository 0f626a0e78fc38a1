#pragma once
// JIS rows 89–92 of code page 51932 (EUC-JP 0xF9A1–0xFCFE) hold the NEC-selected IBM
// extension characters (髙, 﨑, ⅰ…), common in names. iconv's EUC-JP-MS leaves those rows
// user-defined and turns them into private-use characters, and writes the characters
// themselves in their three-byte JIS X 0212 form. CP932 holds the same characters at
// 0xED40–0xEEFC, cell for cell, so the rows are mapped here through iconv's CP932.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// EUC-JP-MS decodes the user-defined rows 85–94 to U+E000 on, cell after cell.
inline constexpr wchar_t kIbmRowsFirstPrivate = 0xE000 + (89 - 85) * 94;
inline constexpr std::uint32_t kIbmRowsCells = 4 * 94;

// Mends the text from its first private-use character of rows 89–92 on.
void MendIbmRowsFrom(wchar_t* text, std::size_t size);

// Replaces, in place, each private-use character that EUC-JP-MS decodes rows 89–92 to by the
// character 51932 has in that cell (a cell that CP932 leaves empty keeps it). Every page line
// passes here and hardly any holds one: the look for it stays inline.
inline void MendIbmRowsDecoded(wchar_t* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (static_cast<std::uint32_t>(text[i]) - static_cast<std::uint32_t>(kIbmRowsFirstPrivate) < kIbmRowsCells) {
      MendIbmRowsFrom(text + i, size - i);
      return;
    }
  }
}

// For EUC-JP-MS to encode the two-byte form: out becomes the text with each of those
// characters replaced by the private-use character of its cell. False, out untouched, when
// the text holds none. A character with a two-byte JIS X 0208 code of its own (￢) keeps it.
bool IbmRowsForEncoding(std::wstring_view text, std::wstring& out);

}  // namespace platform
