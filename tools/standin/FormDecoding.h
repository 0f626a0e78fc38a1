#pragma once
// application/x-www-form-urlencoded bodies and query strings, decoded to the bytes the
// client encoded: "+" is a blank, %XX one byte; nothing else is interpreted.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A malformed escape ("%" not followed by two hex digits) stays as it stands.
std::string DecodeFormComponent(std::string_view text);
// The same with "+" kept as it stands (RFC 3986, as the shop service's queries are).
std::string DecodePercentEscapes(std::string_view text);

// Fields in their order; a field without "=" has an empty value.
FormFields DecodeForm(std::string_view text);

// The first field of that name; false when there is none.
bool FindField(const FormFields& fields, std::string_view name, std::string& value);

}  // namespace standin
