#pragma once
// A regular expression of the page readers whose search always ends in time linear in the
// subject. Text that members write (titles, names, bodies) reaches the readers, so a search
// must never backtrack for seconds on a line built to nearly match.
//
// A LinePattern finds exactly what boost::regex_search finds with the default (Perl) flags
// for the same pattern: the leftmost match, each `+ * ?` as greedy as Perl makes it, the same
// groups, `.` matching any character, `^ $` at the start and end of the subject and next to a
// line separator as Boost.Regex has them. It gets there in two steps:
//   1. a literal pre-check: the fixed pieces that every match must hold, in order (for
//      `<a href="x\.pl\?id=([0-9]+)">(.+)</a>`: `<a href="x.pl?id=`, `">`, `</a>`), looked
//      for with std::wstring_view::find; a line without them is no match at once;
//   2. a backtracking search that marks each (pattern step, position) it has tried and never
//      tries one twice, so it visits at most steps x (length + 1) states whatever the line.
//
// The syntax is the part of Perl's that the readers use: characters, escaped punctuation
// (`\.` `\?` `\(` `\/` ...), `\t \n \r \f`, `.`, sets (`[0-9]`, `[^"]`, `[ \t]`), the greedy
// quantifiers `+ * ?` on one of those, capturing groups (also with `?`), alternation `a|b`, the
// anchors `^ $` and `\A` (the start of the subject only, as `^` is under Boost's
// match_single_line). Anything else (counted, lazy or possessive repeats, back-references,
// look-around, `\d \w \s`, repeated groups) is refused when the pattern is built: such a
// pattern stays a boost::wregex, searched with Boost's own complexity bound.
#include <boost/regex.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace jubo {

class LinePattern {
 public:
  // Throws std::invalid_argument for a pattern outside the syntax above, and what
  // boost::wregex throws for one that is no regular expression at all.
  explicit LinePattern(const std::wstring& pattern);
  explicit LinePattern(const wchar_t* pattern) : LinePattern(std::wstring(pattern)) {}

  // Searches [first, last) as the whole subject (as boost::regex_search without flags does);
  // on success match holds the match and its groups as Boost would have set them.
  bool Search(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match) const;

  // The same pattern as Boost compiles it.
  const boost::wregex& Expression() const noexcept { return expression_; }
  // The fixed pieces that every match holds, in order.
  const std::vector<std::wstring>& RequiredPieces() const noexcept { return pieces_; }

  // One step of the compiled pattern; public for the compiler in the source file only.
  struct Step {
    enum Kind : std::uint8_t { kLiteral, kSet, kSplit, kJump, kSave, kLineStart, kLineEnd, kSubjectStart, kMatch };
    Kind kind;
    int a = 0;  // literal or set index, preferred target, jump target, or capture slot
    int b = 0;  // the other target of a split
  };
  struct CharSet {
    bool any = false;
    bool negated = false;
    std::vector<std::pair<wchar_t, wchar_t>> ranges;
    bool Contains(wchar_t c) const noexcept;
  };

 private:
  bool Run(const wchar_t* subject, int length, std::vector<int>& slots) const;

  boost::wregex expression_;
  std::vector<Step> steps_;
  std::vector<std::wstring> literals_;
  std::vector<CharSet> sets_;
  std::vector<std::wstring> pieces_;
  int groups_ = 0;
  // The literal every match starts with, or -1: only its occurrences can start a match.
  int leadingLiteral_ = -1;
  // Every match starts at the subject's start (`\A` first): no other start is tried.
  bool anchored_ = false;
};

}  // namespace jubo
