#pragma once
// The tests of one line of a page.
//
// Readers search with a LinePattern: its search ends in time linear in the line whatever the
// line holds, and finds what Boost.Regex would (see LinePattern.h). A boost::wregex (for a
// pattern outside LinePattern's syntax, through ReplaceAll) is searched as it stands: Boost
// throws when such a search exceeds its complexity bound, and that search counts as no match,
// after as long as the bound allows.
#include "service/text/LinePattern.h"

#include <boost/regex.hpp>

#include <initializer_list>
#include <string>

namespace jubo {

// Searches [first, last) as the whole subject.
bool SearchText(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match,
                const boost::wregex& pattern, boost::match_flag_type flags = boost::match_default);
inline bool SearchText(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match,
                       const LinePattern& pattern) {
  return pattern.Search(first, last, match);
}

// A marker test: the line holds the marker as a case-sensitive substring.
inline bool LineHasMarker(const std::wstring& line, const std::wstring& marker) noexcept {
  return line.find(marker) != std::wstring::npos;
}

// Which of the markers the line holds: the index of the first one in the list that it holds, as
// a chain of LineHasMarker tests in the list's order finds it; -1 for none. Markers that begin
// with the same character (markup's '<') are looked for in one pass over the line.
int FirstMarkerHeld(const std::wstring& line, std::initializer_list<const std::wstring*> markers) noexcept;

// Searches anywhere in one line.
inline bool SearchLine(const std::wstring& line, boost::wsmatch& match, const LinePattern& pattern) {
  return pattern.Search(line.begin(), line.end(), match);
}

}  // namespace jubo
