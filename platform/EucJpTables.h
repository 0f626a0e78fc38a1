#pragma once
// Code page 51932 (EUC-JP) decoded by look-up: for each byte and each two-byte code, the
// character that iconv's EUC-JP-MS gives for it (rows 89–92 mended as IbmExtensionRows.h
// says), asked of iconv once, the first time a text is decoded. A page's Japanese text then
// costs a look-up per character instead of a call of iconv per run of it. What the tables do not
// hold (the three-byte JIS X 0212 forms, bytes that are no character, a character cut off by the
// end of the text) is left to iconv, which decodes it as before.
#include <cstddef>
#include <string_view>

namespace platform {

// Decodes from bytes[at] on while each character is ASCII or one the tables hold and out has
// room for it; returns the number of characters written to out, with at moved past their bytes.
std::size_t DecodeEucJpByTable(std::string_view bytes, std::size_t& at, wchar_t* out, std::size_t capacity);

}  // namespace platform
