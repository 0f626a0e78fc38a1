#include "components/TrayHint.h"

#include "platform/CodePage.h"

#include <unordered_map>

namespace {

constexpr std::size_t kKnownCharacters = 4096;  // lengths kept; more start the record anew

// The length of the UTF-8 sequence at text[0] and its character; a byte that starts no
// valid sequence stands alone.
std::size_t NextCharacter(std::string_view text, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) length = 1;
  else if (lead >= 0xC2 && lead < 0xE0) length = 2;
  else if (lead >= 0xE0 && lead < 0xF0) length = 3;
  else if (lead >= 0xF0 && lead < 0xF5) length = 4;
  if (length == 0 || length > text.size()) {
    character = 0xFFFD;
    return 1;
  }
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      character = 0xFFFD;
      return 1;
    }
    value = value << 6 | (next & 0x3F);
  }
  character = value;
  return length;
}

std::size_t Cp932Length(char32_t character) {
  if (character < 0x80) return 1;
  // The hint is measured at every check, in the same few characters: each is asked of iconv
  // once (per thread, as the converters are kept).
  thread_local std::unordered_map<char32_t, std::size_t> known;
  if (const auto found = known.find(character); found != known.end()) return found->second;
  std::string bytes;
  const wchar_t wide[1] = {static_cast<wchar_t>(character)};
  std::size_t length = 1;
  if (platform::EncodeCodePage(platform::kCodePageShiftJis, std::wstring_view(wide, 1), bytes) && !bytes.empty()) {
    length = bytes.size();
  }
  if (known.size() >= kKnownCharacters) known.clear();
  known.emplace(character, length);
  return length;
}

}  // namespace

std::size_t HintByteLength(std::string_view text) {
  std::size_t bytes = 0;
  while (!text.empty()) {
    char32_t character;
    const std::size_t length = NextCharacter(text, character);
    bytes += Cp932Length(character);
    text.remove_prefix(length);
  }
  return bytes;
}

std::string HintPrefix(std::string_view text, std::size_t maxBytes) {
  std::size_t bytes = 0;
  std::size_t taken = 0;
  while (taken < text.size()) {
    char32_t character;
    const std::size_t length = NextCharacter(text.substr(taken), character);
    const std::size_t width = Cp932Length(character);
    if (bytes + width > maxBytes) break;
    bytes += width;
    taken += length;
  }
  return std::string(text.substr(0, taken));
}
