#pragma once
// Conversions between wide text and the code pages of the service (51932), local
// files (932) and the shop service (65001), and form URL encoding.
#include <string>

// All or nothing: false leaves out untouched. The input counts up to its first zero.
bool MultiByteToUnicode(std::wstring& out, const std::string& in, unsigned codePage);
bool UnicodeToMultiByte(std::string& out, const std::wstring& in, unsigned codePage);

// application/x-www-form-urlencoded form of the bytes; replaces out.
void UrlEncode(std::string& out, const std::string& in);
