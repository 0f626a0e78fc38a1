/*
 * Turns URL-encoded text back into the bytes that were encoded, one character at a time. A single
 * Decode routine serves both public forms; they differ only in whether "+" becomes a blank.
 * DecodeForm splits at "&", then at the first "=", and decodes the name and value separately.
 * FindField searches the resulting pairs in order.
 */
#include "tools/standin/FormDecoding.h"

namespace standin {
namespace {

// -1 marks a non-hex character, which makes Decode leave the "%" as it stands.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Decode(std::string_view text, bool plusIsBlank) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only a literal "+" becomes a blank. An escaped "%2B" still decodes to "+".
    if (plusIsBlank && c == '+') {
      decoded += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += c;
    }
  }
  return decoded;
}

}  // namespace

std::string DecodeFormComponent(std::string_view text) { return Decode(text, true); }

std::string DecodePercentEscapes(std::string_view text) { return Decode(text, false); }

FormFields DecodeForm(std::string_view text) {
  FormFields fields;
  while (!text.empty()) {
    const auto end = text.find('&');
    const std::string_view field = text.substr(0, end);
    // Empty fields are skipped: "a=1&&b=2" yields two fields.
    if (!field.empty()) {
      const auto equals = field.find('=');
      // Splits at the first "=" only, so "a=b=c" gives the name "a" and the value "b=c".
      fields.emplace_back(DecodeFormComponent(field.substr(0, equals)),
                          equals == std::string_view::npos ? std::string() : DecodeFormComponent(field.substr(equals + 1)));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fields;
}

bool FindField(const FormFields& fields, std::string_view name, std::string& value) {
  for (const auto& [fieldName, fieldValue] : fields) {
    // With duplicate names, the earliest field wins.
    if (fieldName == name) {
      value = fieldValue;
      return true;
    }
  }
  return false;
}

}  // namespace standin
