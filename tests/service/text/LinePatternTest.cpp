/*
 * Tests jubo::LinePattern against Boost's regex_search. For each case, thousands of seeded random
 * lines built from the sample and tokens go to both searchers, which must agree on whether there
 * is a match, on every group's offsets, and on prefix, suffix and position. Further tests check
 * that a sub-range is searched as a whole subject and that RequiredPieces joins literals through
 * plain groups. They also check that the constructor throws std::invalid_argument for syntax it
 * refuses, and boost::regex_error for the malformed pattern "(a".
 */
#include "service/text/LinePattern.h"

#include "service/text/LineSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using jubo::LinePattern;

// The readers' patterns and a few more that use the rest of the syntax, each with a line it
// matches. A pattern that a reader searched with Boost in another form names that form: the
// two must find the same.
struct Case {
  std::wstring pattern;
  std::wstring sample;
  // Defaults to pattern, which works only because pattern is declared first.
  std::wstring boostPattern = pattern;
  // The one case that overrides this uses match_single_line, so Boost's "^" matches only at the
  // start of the subject, like "\A" in the LinePattern form.
  boost::match_flag_type boostFlags = boost::match_default;
};

const std::vector<Case> kCases = {
    {LR"re(<dd><a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)( \([0-9]+\))?</a> \((.+)\)</dd>)re",
     L"<dd><a href=\"view_diary.pl?id=12&owner_id=3\">t (4)</a> (n)</dd>"},
    {LR"re((.+)( \([0-9]+\))?</a> \((.+)\)$)re", L"t (4)</a> (n)\r"},
    {LR"re(<dd><a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)&comment_count=([0-9]+)">(.+) \(([0-9]+)\)</a> \((.+)\)</dd>)re",
     L"<dd><a href=\"view_diary.pl?id=1&owner_id=2&comment_count=3\">t (3)</a> (n)</dd>"},
    {LR"re((.+) \(([0-9]+)\)$)re", L"t (12)\r"},
    {LR"re(^<\/a> \((.+)\)$)re", L"</a> (n)\r"},
    {LR"re(<dd><a href="view_bbs\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+) \(([0-9]+)\)<\/a> \((.+)\)</dd>)re",
     L"<dd><a href=\"view_bbs.pl?id=1&comment_count=2&comm_id=3\">t (2)</a> (c)</dd>"},
    {LR"re(<a href="view_bbs\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+)\([0-9]+\)</a> \((.+)\)</dd>$)re",
     L"<dd><a href=\"view_bbs.pl?id=1&comment_count=2&comm_id=3\">t(2)</a> (c)</dd>\r"},
    {LR"re(([0-9]+)年([0-9]+)月([0-9]+)日&nbsp;([0-9]+):([0-9]+)</dt>)re", L"<dt>2008年3月7日&nbsp;9:05</dt>"},
    {LR"re(<span class="titleSpan"><a href="view_bbs\.pl\?id=([0-9]+)&comm_id=([0-9]+)" class="title">(.+)</a>)re",
     L"<span class=\"titleSpan\"><a href=\"view_bbs.pl?id=1&comm_id=2\" class=\"title\">t</a></span>"},
    {LR"re(<a href="show_friend\.pl\?id=([0-9]+)">(.+)</a>)re", L"<a href=\"show_friend.pl?id=3\">n</a>"},
    {LR"re(<span class="date">([0-9]+)月([0-9]+)日 ([0-9]+):([0-9]+)</span><span class="name"><a href="show_friend\.pl\?id=([0-9]+)">([^<]+)</a>)re",
     L"<span class=\"date\">8月9日 10:05</span><span class=\"name\"><a href=\"show_friend.pl?id=5\">n</a>"},
    {L"<meta http-equiv=\"refresh\" content=\"0;url=(.+)\">", L"<meta http-equiv=\"refresh\" content=\"0;url=/h.pl\">"},
    {L"(<img src=\"[^\"]+\"[ \t]+alt=\"([^\"]+)\"[^>]+class=\"emoji\"[^>]+>)",
     L"<img src=\"e.gif\" alt=\"e\" width=\"1\" class=\"emoji\" />"},
    {L"(<[^>]+>)", L"<br />"},
    {L"(\r)", L"\r"},
    {LR"re(^a+$)re", L"aa"},
    {LR"re((a)?b*c?)re", L"abbc"},
    {LR"re(x(.*)y$)re", L"xay"},
    {LR"re(^(.+)$)re", L"a\r"},
    {LR"re(a$\r?(b)?)re", L"a\rb"},
    {LR"re([^a-c\]]*\.)re", L"xy."},
    {LR"re(\(([0-9]*)\)\t)re", L"(1)\t"},
    {LR"re(<a href="show_friend\.pl\?id=([0-9]+)" class="name">(.+)</a><span>&nbsp;<span>\((.+(以内|以上))\)</span></span>)re",
     L"<a href=\"show_friend.pl?id=1\" class=\"name\">n</a><span>&nbsp;<span>(1日以内)</span></span>"},
    {LR"re((ab|a)(c|bcd)(d*)|x$)re", L"abcd"},
    {LR"re(<td class="sender">(.+)</td>)re", L"<td class=\"sender\">n</td>"},
    {LR"re(\A<td class="date">([0-9]+)月([0-9]+)日<a id=)re", L"<td class=\"date\">8月7日<a id=\"x\">",
     LR"re(^<td class="date">([0-9]+)月([0-9]+)日<a id=)re", boost::match_single_line},
    {LR"re(<td class="subject"><[Aa] [Hh][Rr][Ee][Ff]="view_message\.pl\?id=([0-9a-f]+)&box=inbox&page=[0-9]+">(.+)</[Aa]>)re",
     L"<td class=\"subject\"><a HREF=\"view_message.pl?id=a1&box=inbox&page=1\">s</A></td>"},
    {LR"re(<a [Hh][Rr][Ee][Ff]="show_friend\.pl\?id=([0-9]+)">(.*)<\/a>)re", L"<a href=\"show_friend.pl?id=1\"></a>"},
    {LR"re(<h3>(.+)</h3>)re", L"<h3>s</h3>"},
    {LR"re(<div id="message_body" class="messageDetailBody FANCYURL_EMBED">(.+)$)re",
     L"<div id=\"message_body\" class=\"messageDetailBody FANCYURL_EMBED\">b\r"},
    {LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)</a>&nbsp;\((.+)\)</dd>)re",
     L"<dd><a href=\"view_diary.pl?id=1&owner_id=2\">t</a>&nbsp;(n)</dd>"},
    {LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)$)re",
     L"<dd><a href=\"view_diary.pl?id=1&owner_id=2\">t\r"},
    {LR"re(.+</a>&nbsp;\((.+)\)</dd>)re", L" x</a>&nbsp;(n)</dd>"},
    {LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)&comment_count=([0-9]+)">(.+)\(([0-9]+)\)</a>&nbsp;\((.+)\)</dd>)re",
     L"<dd><a href=\"view_diary.pl?id=1&owner_id=2&comment_count=3\">t(3)</a>&nbsp;(n)</dd>"},
    {LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)</a> \((.+)\))re",
     L"<dd><a href=\"view_diary.pl?id=1&owner_id=2\">t</a> (n)</dd>"},
    {LR"re(<a href="view_diary\.pl\?id=[0-9]+&owner_id=[0-9]+">(.+)</a><span><a href="edit_diary\.pl\?id=[0-9]+">編集する</a>)re",
     L"<dt><a href=\"view_diary.pl?id=1&owner_id=2\">t</a><span><a href=\"edit_diary.pl?id=1\">編集する</a></span>"},
    {LR"re(<li><a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)\#[a-z]+">コメント（([0-9]+)）</a>)re",
     L"<li><a href=\"view_diary.pl?id=1&owner_id=2#comment\">コメント（3）</a></li>"},
    {LR"re(<a href="view_community\.pl\?id=([0-9]+)" style="background\: url\((.+)\); )re",
     L"<a href=\"view_community.pl?id=1\" style=\"background: url(p.jpg); \">"},
    {LR"re(</div><span>([^<]+)\(([0-9]+)\)</span>)re", L"</div><span>c (1)(2)</span>"},
    {LR"re(<[aA] [hH][rR][eE][fF]="list_community\.pl\?page=([0-9]+)&id=([0-9]+)">次を表示</[aA]>)re",
     L"<A Href=\"list_community.pl?page=2&id=1\">次を表示</a>"},
    {LR"re(<p>([^<]+)\(([0-9]+)\)</p>)re", L"<p>n(1)</p>"},
    {LR"re(<dd>(.+)<img src)re", L"<dd>n<img src=\"x\" />"},
    {LR"re(\(URL は http:\/\/jubo\.example\:8080\/show_friend\.pl\?id=([0-9]+) です。\))re",
     L"<p>(URL は http://jubo.example:8080/show_friend.pl?id=1 です。)</p>"},
    {LR"re(<input type="hidden" name="packed" value="([^"]+)" \/>)re",
     L"<input type=\"hidden\" name=\"packed\" value=\"p\" />"},
};

// Pieces the random lines are made of: parts of the patterns and what sits next to them.
std::vector<std::wstring> Tokens(const std::wstring& pattern) {
  std::vector<std::wstring> tokens = {L"1",  L"23", L"x",    L"a",      L"b",  L"c",  L"y",     L" ",  L"(",
                                      L")",  L"<",  L">",    L"\"",     L"\r", L"\n", L"\f",    L"\t", L"\x85",
                                      L"\u2028", L"１", L"</a> (", L")</dd>", L"\">", L" (1)", L"</a>", L"."};
  const LinePattern compiled(pattern);
  for (const std::wstring& piece : compiled.RequiredPieces()) {
    tokens.push_back(piece);
    // Longer pieces are also split in half so lines can hold a partial literal and nearly match.
    // For example, the 17-character "<a href=\"x.pl?id=" splits into 8 and 9 characters, while
    // "</a>" stays whole.
    if (piece.size() > 4) {
      tokens.push_back(piece.substr(0, piece.size() / 2));
      tokens.push_back(piece.substr(piece.size() / 2));
    }
  }
  return tokens;
}

std::string Show(const std::wstring& text) {
  std::string shown;
  for (const wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) shown += static_cast<char>(c);
    else shown += "\\u{" + std::to_string(static_cast<unsigned long>(c)) + "}";
  }
  return shown;
}

// Used by googletest to print a Case parameter, showing only its pattern.
void PrintTo(const Case& c, std::ostream* os) { *os << Show(c.pattern); }

class LinePatternAsBoost : public testing::TestWithParam<Case> {};

// The same leftmost match and the same groups as Boost's search, on lines made to nearly match.
TEST_P(LinePatternAsBoost, FindsWhatBoostFinds) {
  const Case& c = GetParam();
  const LinePattern pattern(c.pattern);
  const boost::wregex expression(c.boostPattern);
  const std::vector<std::wstring> tokens = Tokens(c.pattern);
  // The fixed seed makes every run build the same lines, so a failure can be reproduced.
  std::mt19937 random(12345);
  // Returns a value in [0, n), so n must be nonzero. Tokens is never empty, and pick(line.size())
  // runs only while the line is non-empty.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  int matches = 0;
  for (int round = 0; round < 4000; ++round) {
    // The sample once or twice with tokens around, then cut, grown and copied at random places.
    std::wstring line;
    // (Half of the lines start with the sample, for the patterns anchored at the start.)
    for (int part = 0, parts = 1 + static_cast<int>(pick(3)); part < parts; ++part) {
      if (part > 0 || pick(2) == 0) line += tokens[pick(tokens.size())];
      // One sample in four is left out, so some lines contain tokens only.
      if (pick(4) != 0) line += c.sample;
    }
    for (int change = 0, changes = static_cast<int>(pick(4)); change < changes && !line.empty(); ++change) {
      // at may equal the length, which turns the edit into an append.
      const std::size_t at = pick(line.size() + 1);
      switch (pick(3)) {
        case 0: line.insert(at, tokens[pick(tokens.size())]); break;
        // Erase stops at the end of the string, so a count running past it just truncates.
        case 1: line.erase(at, 1 + pick(3)); break;
        // Duplicates up to eight characters from a random point, with substr clamping at the end
        // of the string.
        default: line.insert(at, line.substr(pick(line.size()), 1 + pick(8)));
      }
    }
    boost::wsmatch expected;
    bool found = false;
    try {
      found = boost::regex_search(line.cbegin(), line.cend(), expected, expression, c.boostFlags);
    } catch (const std::runtime_error&) {
      // If Boost gives up with a runtime_error, the round is skipped without asking LinePattern.
      continue;
    }
    boost::wsmatch actual;
    ASSERT_EQ(pattern.Search(line.cbegin(), line.cend(), actual), found) << Show(line);
    if (!found) continue;
    ++matches;
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t group = 0; group < expected.size(); ++group) {
      // Unmatched groups are compared only by their flag, because their positions carry no
      // meaning.
      ASSERT_EQ(actual[group].matched, expected[group].matched) << Show(line) << " group " << group;
      if (!expected[group].matched) continue;
      // Offsets from the start of the line are compared, since the two match objects hold their
      // own iterators.
      ASSERT_EQ(actual[group].first - line.cbegin(), expected[group].first - line.cbegin())
          << Show(line) << " group " << group;
      ASSERT_EQ(actual[group].second - line.cbegin(), expected[group].second - line.cbegin())
          << Show(line) << " group " << group;
    }
    EXPECT_EQ(actual.prefix().str(), expected.prefix().str());
    EXPECT_EQ(actual.suffix().str(), expected.suffix().str());
    EXPECT_EQ(actual.position(std::size_t{0}), expected.position(std::size_t{0}));
  }
  // At least 400 of the 4000 rounds must have matched.
  EXPECT_GT(matches, 400);  // the comparison covered matches, not only misses
}

INSTANTIATE_TEST_SUITE_P(Patterns, LinePatternAsBoost, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Tests are named by index, because patterns contain characters that
                           // test names cannot.
                           return "Pattern" + std::to_string(info.index);
                         });

TEST(LinePattern, SearchesASubRangeAsTheWholeSubject) {
  // "^" and "$" bind to the ends of the given range, not to the ends of the enclosing string.
  const LinePattern pattern(L"^(b+)$");
  const std::wstring text = L"abbc";
  boost::wsmatch match;
  ASSERT_TRUE(pattern.Search(text.cbegin() + 1, text.cend() - 1, match));
  EXPECT_EQ(match[1].str(), L"bb");
  // Position is counted from the start of the range, so the match sits at 0 rather than 1.
  EXPECT_EQ(match.position(std::size_t{0}), 0);
  EXPECT_FALSE(pattern.Search(text.cbegin(), text.cend(), match));
}

TEST(LinePattern, RequiredPiecesRunThroughPlainGroups) {
  // Escapes are resolved, so "\." becomes ".". Plain group contents join the literal run, turning
  // "a(bc)d" into "abcd", while an optional group or a "+" repeat ends the run.
  EXPECT_EQ(LinePattern(LR"re(<a href="x\.pl\?id=([0-9]+)">(.+)</a>)re").RequiredPieces(),
            (std::vector<std::wstring>{L"<a href=\"x.pl?id=", L"\">", L"</a>"}));
  EXPECT_EQ(LinePattern(L"a(bc)d( e)?f+g").RequiredPieces(), (std::vector<std::wstring>{L"abcd", L"g"}));
}

TEST(LinePattern, RefusesWhatItCannotSearchInLinearTime) {
  // Refused forms include empty alternatives, lazy and possessive quantifiers, counted repeats,
  // repeated or non-capturing groups, lookahead, class and word-boundary escapes, back-references,
  // POSIX classes, an optional group that can match empty, and "]" first in a bracket.
  for (const wchar_t* source : {L"a|", L"(|b)", L"a+?", L"a++", L"a{2}", L"(a)+", L"(a)*", L"(?:a)", L"(?=a)", L"\\d",
                                L"\\w+", L"\\bword", L"\\<a", L"a\\>", L"(a)\\1", L"[[:alpha:]]", L"(a*)?", L"[]a]"}) {
    EXPECT_THROW(LinePattern{source}, std::invalid_argument) << Show(source);
  }
  EXPECT_THROW(LinePattern{L"(a"}, boost::regex_error);
  // "\A" is refused inside an optional group and inside a bracket.
  for (const wchar_t* source : {L"(\\A)?", L"[\\A]"}) {
    EXPECT_THROW(LinePattern{source}, std::invalid_argument) << Show(source);
  }
}

}  // namespace
