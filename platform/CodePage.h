#pragma once
// Code-page conversion between bytes and wide text, on iconv.
// Each thread keeps its own converters; none is ever shared between threads.
#include <string>
#include <string_view>

namespace platform {

constexpr unsigned kCodePageShiftJis = 932;   // local text files
constexpr unsigned kCodePageEucJp = 51932;    // everything exchanged with the service
constexpr unsigned kCodePageUtf8 = 65001;     // the shop web service

// Decodes all of the bytes. False, with out untouched, for an unknown code page
// or bytes that are not valid in it.
bool DecodeCodePage(unsigned codePage, std::string_view bytes, std::wstring& out);

// Encodes all of the text. False, with out untouched, for an unknown code page
// or a character the code page cannot hold.
bool EncodeCodePage(unsigned codePage, std::wstring_view text, std::string& out);

}  // namespace platform
