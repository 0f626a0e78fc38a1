#pragma once
// A diary entry as the editor shows it again: kept in a draft of the local database, and
// kept with its publishing until the service has taken it (one that fails comes back in a
// new editor).
#include <string>
#include <vector>

namespace windows {

inline constexpr int kTextStylePlain = 0;
inline constexpr int kTextStylePremium = 1;

struct DiaryEntry {
  std::wstring title;
  // Premium: the editor's rich text (Qt's HTML, with every style); otherwise its plain text.
  // UTF-8 both.
  std::vector<char> body;
  int textStyle = kTextStylePlain;
};

}  // namespace windows
