#pragma once
// The tray hint is measured as the program always measured it: in bytes of the Japanese
// Windows code page (CP932), where a Japanese character takes two bytes.
#include <cstddef>
#include <string>
#include <string_view>

// A hint is taken only when it is shorter than this.
constexpr std::size_t kTrayHintLimit = 64;

// The CP932 bytes of a UTF-8 text. A character that CP932 lacks counts as one byte (the
// '?' it would become), and so does each byte that is not UTF-8.
std::size_t HintByteLength(std::string_view text);

// The longest start of text that takes at most maxBytes in CP932, cut between characters.
std::string HintPrefix(std::string_view text, std::size_t maxBytes);
