#pragma once
// Reading a whole number the way the settings file and the number edit do.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Leading blanks, an optional sign and decimal digits, nothing after them, within the
// range of a 32-bit int; anything else is not a whole number.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text) noexcept;

}  // namespace platform
