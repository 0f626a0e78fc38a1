#pragma once
// Code-page conversion between bytes and wide text, on iconv.
// Each thread keeps its own converters; none is ever shared between threads.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr unsigned kCodePageShiftJis = 932;   // local text files
constexpr unsigned kCodePageEucJp = 51932;    // everything exchanged with the service
constexpr unsigned kCodePageUtf8 = 65001;     // the shop web service

// Decodes all of the bytes. False, with out untouched, for an unknown code page
// or bytes that are not valid in it.
bool DecodeCodePage(unsigned codePage, std::string_view bytes, std::wstring& out);

// Decodes the bytes into out[0, capacity) and returns the number of characters written.
// Decoding stops, without failing, once out is full, so a long text is cut at capacity
// characters and the bytes after that point are not looked at. -1 for an unknown code page
// or bytes that are not valid in it before that point (out then holds no useful text), and
// -1 for bytes with no space to decode them into (capacity 0).
long DecodeCodePageInto(unsigned codePage, std::string_view bytes, wchar_t* out, std::size_t capacity);

// Encodes all of the text. False, with out untouched, for an unknown code page
// or a character the code page cannot hold (a surrogate or a value beyond U+10FFFF in any).
bool EncodeCodePage(unsigned codePage, std::wstring_view text, std::string& out);

}  // namespace platform
