#pragma once
// Message ids and post keys as the service's pages write them: lower-case hexadecimal digits.
// Only such an id goes into a request path or a form body; anything else is refused before
// anything is sent.
#include <stdexcept>
#include <string>
#include <string_view>

namespace jubo {

inline constexpr const char* kBadMessageIdText = "メッセージIDが正しくありません";
inline constexpr const char* kBadPostKeyText = "Post Keyが正しくありません";

inline bool IsHexId(std::string_view id) noexcept {
  if (id.empty()) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Throws std::invalid_argument with the text when the id is not one: a standard exception,
// so the command reports it at once instead of trying again.
inline void RequireHexId(std::string_view id, const char* refusalText) {
  if (!IsHexId(id)) throw std::invalid_argument(refusalText);
}

}  // namespace jubo
