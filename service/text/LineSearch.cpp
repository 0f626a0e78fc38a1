#include "service/text/LineSearch.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>

namespace jubo {

bool SearchText(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match,
                const boost::wregex& pattern, boost::match_flag_type flags) {
  try {
    return boost::regex_search(first, last, match, pattern, flags);
  } catch (const std::runtime_error&) {
    // Boost.Regex reports an exceeded complexity or memory bound as a plain runtime_error
    // (a regex_error for some); nothing usable was found on this subject.
    return false;
  }
}

int FirstMarkerHeld(const std::wstring& line, std::initializer_list<const std::wstring*> markers) noexcept {
  const std::wstring* const* const list = markers.begin();
  const int count = static_cast<int>(markers.size());
  const bool oneFirstCharacter =
      count > 0 && std::all_of(markers.begin(), markers.end(), [list](const std::wstring* marker) {
        return !marker->empty() && (*marker)[0] == (*list[0])[0];
      });
  if (!oneFirstCharacter) {
    for (int i = 0; i < count; ++i) {
      if (LineHasMarker(line, *list[i])) return i;
    }
    return -1;
  }
  // At each place the first character stands, the markers before the best found so far are
  // compared: the second character first, as it seldom follows the first in markup.
  const wchar_t first = (*list[0])[0];
  const wchar_t* const text = line.data();
  const std::size_t size = line.size();
  int found = count;
  for (std::size_t at = 0; at < size && found > 0;) {
    const wchar_t* const hit = std::wmemchr(text + at, first, size - at);
    if (!hit) break;
    const std::size_t left = size - static_cast<std::size_t>(hit - text);
    for (int i = 0; i < found; ++i) {
      const std::wstring& marker = *list[i];
      if (marker.size() <= left && (marker.size() < 2 || hit[1] == marker[1]) &&
          std::wmemcmp(hit, marker.data(), marker.size()) == 0) {
        found = i;
        break;
      }
    }
    at = static_cast<std::size_t>(hit - text) + 1;
  }
  return found == count ? -1 : found;
}

}  // namespace jubo
