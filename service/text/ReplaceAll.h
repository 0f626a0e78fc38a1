#pragma once
// Replaces matches of a regular expression in a wide string, in place.
#include "service/text/LinePattern.h"

#include <boost/regex.hpp>

#include <functional>
#include <string>

namespace jubo {

// Replaces the text of the given group of each match (every match when repeat is true, else
// only the first) by replacement, and returns the number of matches. With a group that encloses
// the whole pattern, the whole match is replaced. A match that the group takes no part in is
// kept as it is. After an empty match the next character is kept and the search moves on.
int ReplaceAll(std::wstring& text, const boost::wregex& pattern, const std::wstring& replacement, int group,
               bool repeat, boost::match_flag_type flags = boost::match_default);

// The same loop with the replacement made from each match, ending after limit replacements
// (no limit when limit is negative).
int ReplaceMatches(std::wstring& text, const boost::wregex& pattern, int group, bool repeat, int limit,
                   boost::match_flag_type flags,
                   const std::function<void(const boost::wsmatch& match, std::wstring& out)>& appendReplacement);

// The same two with a LinePattern (no flags): each search takes time linear in what is left.
int ReplaceAll(std::wstring& text, const LinePattern& pattern, const std::wstring& replacement, int group,
               bool repeat);
int ReplaceMatches(std::wstring& text, const LinePattern& pattern, int group, bool repeat, int limit,
                   const std::function<void(const boost::wsmatch& match, std::wstring& out)>& appendReplacement);

}  // namespace jubo
