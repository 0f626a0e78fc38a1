/*
 * Parses a whole number by skipping spaces and tabs, reading an optional sign and then building
 * the digits up as a negative value so that the lowest int fits. A lone sign, any other character
 * or a value out of range gives no number.
 */
#include "platform/WholeNumber.h"

#include <limits>

namespace platform {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) noexcept {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size()) return std::nullopt;
  // Accumulated as a negative number, which also holds the lowest int.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 - (c - '0');
    if (value < kLowest) return std::nullopt;
  }
  if (!negative) {
    // For example, "2147483648" builds up to -2147483648, whose negation is above the int maximum,
    // so there is no number.
    if (-value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(-value);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace platform
