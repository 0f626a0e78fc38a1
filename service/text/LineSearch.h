#pragma once
// The tests of one line of a page. Regular-expression searches never throw for a strange subject:
// Boost.Regex throws when a search exceeds its complexity bound (a long line that nearly
// matches a pattern with several `.+`); such a search counts as no match, so a strange page
// yields a partial result instead of an error.
#include <boost/regex.hpp>

#include <string>

namespace jubo {

// Searches [first, last) as the whole subject.
bool SearchText(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match,
                const boost::wregex& pattern, boost::match_flag_type flags = boost::match_default);

// A marker test: the line holds the marker as a case-sensitive substring.
inline bool LineHasMarker(const std::wstring& line, const std::wstring& marker) noexcept {
  return line.find(marker) != std::wstring::npos;
}

// Searches anywhere in one line.
inline bool SearchLine(const std::wstring& line, boost::wsmatch& match, const boost::wregex& pattern) {
  return SearchText(line.begin(), line.end(), match, pattern);
}

}  // namespace jubo
