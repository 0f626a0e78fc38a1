/*
 * Rebuilds a wide string with matches of a regex or a LinePattern replaced, every entry point
 * funnelling into one loop that takes the search as a callable. The loop copies the text between
 * matches into a new string and asks the append callback for each replacement. Only at the end is
 * the result swapped into place, so the input stays whole until then.
 */
#include "service/text/ReplaceAll.h"

#include "service/text/LineSearch.h"

namespace jubo {

namespace {

using Search = std::function<bool(std::wstring::const_iterator, std::wstring::const_iterator, boost::wsmatch&)>;
using Append = std::function<void(const boost::wsmatch& match, std::wstring& out)>;

// Returns the number of matches found, which also counts matches whose group is kept as it is.
int Replace(std::wstring& text, const Search& search, int group, bool repeat, int limit, const Append& appendReplacement) {
  // begin stays valid for the whole loop because text is changed only by the swap at the end;
  // position counts from it.
  const std::wstring::const_iterator begin = text.cbegin();
  const std::size_t length = text.size();
  std::wstring result;
  std::size_t position = 0;
  int count = 0;
  boost::wsmatch match;
  // A limit of 0 performs no search at all.
  while ((limit < 0 || count < limit) && search(begin + position, text.cend(), match)) {
    ++count;
    const boost::wssub_match& chosen = match[group];
    // A group outside the match (one inside a look-ahead) has no place in it to replace.
    if (chosen.matched && chosen.first >= match[0].first && chosen.second <= match[0].second) {
      result.append(begin + position, chosen.first);
      appendReplacement(match, result);
      result.append(chosen.second, match[0].second);
    } else {
      result.append(begin + position, match[0].second);
    }
    position = match[0].second - begin;
    // An empty match would be found again at the same place, so one character is copied and
    // skipped. E.g. "x*" on "ab" matches empty at 0, "a" is copied, and the next search starts at
    // 1.
    if (match[0].first == match[0].second && position < length) result += text[position++];
    if (!repeat || position >= length) break;
  }
  // The tail after the last match, or the whole text when nothing matched.
  if (position < length) result.append(text, position, std::wstring::npos);
  text.swap(result);
  return count;
}

}  // namespace

int ReplaceMatches(std::wstring& text, const boost::wregex& pattern, int group, bool repeat, int limit,
                   boost::match_flag_type flags, const Append& appendReplacement) {
  return Replace(
      text,
      [&](std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match) {
        return SearchText(first, last, match, pattern, flags);
      },
      group, repeat, limit, appendReplacement);
}

int ReplaceMatches(std::wstring& text, const LinePattern& pattern, int group, bool repeat, int limit,
                   const Append& appendReplacement) {
  return Replace(
      text,
      [&](std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match) {
        return pattern.Search(first, last, match);
      },
      group, repeat, limit, appendReplacement);
}

int ReplaceAll(std::wstring& text, const boost::wregex& pattern, const std::wstring& replacement, int group,
               bool repeat, boost::match_flag_type flags) {
  return ReplaceMatches(text, pattern, group, repeat, -1, flags,
                        [&replacement](const boost::wsmatch&, std::wstring& out) { out += replacement; });
}

int ReplaceAll(std::wstring& text, const LinePattern& pattern, const std::wstring& replacement, int group,
               bool repeat) {
  return ReplaceMatches(text, pattern, group, repeat, -1,
                        [&replacement](const boost::wsmatch&, std::wstring& out) { out += replacement; });
}

}  // namespace jubo
