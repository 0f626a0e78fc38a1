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
// matches.
struct Case {
  std::wstring pattern;
  std::wstring sample;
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
};

// Pieces the random lines are made of: parts of the patterns and what sits next to them.
std::vector<std::wstring> Tokens(const std::wstring& pattern) {
  std::vector<std::wstring> tokens = {L"1",  L"23", L"x",    L"a",      L"b",  L"c",  L"y",     L" ",  L"(",
                                      L")",  L"<",  L">",    L"\"",     L"\r", L"\n", L"\f",    L"\t", L"\x85",
                                      L"\u2028", L"１", L"</a> (", L")</dd>", L"\">", L" (1)", L"</a>", L"."};
  const LinePattern compiled(pattern);
  for (const std::wstring& piece : compiled.RequiredPieces()) {
    tokens.push_back(piece);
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

void PrintTo(const Case& c, std::ostream* os) { *os << Show(c.pattern); }

class LinePatternAsBoost : public testing::TestWithParam<Case> {};

// The same leftmost match and the same groups as Boost's search, on lines made to nearly match.
TEST_P(LinePatternAsBoost, FindsWhatBoostFinds) {
  const Case& c = GetParam();
  const LinePattern pattern(c.pattern);
  const boost::wregex expression(c.pattern);
  const std::vector<std::wstring> tokens = Tokens(c.pattern);
  std::mt19937 random(12345);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  int matches = 0;
  for (int round = 0; round < 4000; ++round) {
    // The sample once or twice with tokens around, then cut, grown and copied at random places.
    std::wstring line;
    for (int part = 0, parts = 1 + static_cast<int>(pick(3)); part < parts; ++part) {
      line += tokens[pick(tokens.size())];
      if (pick(4) != 0) line += c.sample;
    }
    for (int change = 0, changes = static_cast<int>(pick(4)); change < changes && !line.empty(); ++change) {
      const std::size_t at = pick(line.size() + 1);
      switch (pick(3)) {
        case 0: line.insert(at, tokens[pick(tokens.size())]); break;
        case 1: line.erase(at, 1 + pick(3)); break;
        default: line.insert(at, line.substr(pick(line.size()), 1 + pick(8)));
      }
    }
    boost::wsmatch expected;
    bool found = false;
    try {
      found = boost::regex_search(line.cbegin(), line.cend(), expected, expression);
    } catch (const std::runtime_error&) {
      continue;
    }
    boost::wsmatch actual;
    ASSERT_EQ(pattern.Search(line.cbegin(), line.cend(), actual), found) << Show(line);
    if (!found) continue;
    ++matches;
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t group = 0; group < expected.size(); ++group) {
      ASSERT_EQ(actual[group].matched, expected[group].matched) << Show(line) << " group " << group;
      if (!expected[group].matched) continue;
      ASSERT_EQ(actual[group].first - line.cbegin(), expected[group].first - line.cbegin())
          << Show(line) << " group " << group;
      ASSERT_EQ(actual[group].second - line.cbegin(), expected[group].second - line.cbegin())
          << Show(line) << " group " << group;
    }
    EXPECT_EQ(actual.prefix().str(), expected.prefix().str());
    EXPECT_EQ(actual.suffix().str(), expected.suffix().str());
    EXPECT_EQ(actual.position(std::size_t{0}), expected.position(std::size_t{0}));
  }
  EXPECT_GT(matches, 400);  // the comparison covered matches, not only misses
}

INSTANTIATE_TEST_SUITE_P(Patterns, LinePatternAsBoost, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return "Pattern" + std::to_string(info.index);
                         });

TEST(LinePattern, SearchesASubRangeAsTheWholeSubject) {
  const LinePattern pattern(L"^(b+)$");
  const std::wstring text = L"abbc";
  boost::wsmatch match;
  ASSERT_TRUE(pattern.Search(text.cbegin() + 1, text.cend() - 1, match));
  EXPECT_EQ(match[1].str(), L"bb");
  EXPECT_EQ(match.position(std::size_t{0}), 0);
  EXPECT_FALSE(pattern.Search(text.cbegin(), text.cend(), match));
}

TEST(LinePattern, RequiredPiecesRunThroughPlainGroups) {
  EXPECT_EQ(LinePattern(LR"re(<a href="x\.pl\?id=([0-9]+)">(.+)</a>)re").RequiredPieces(),
            (std::vector<std::wstring>{L"<a href=\"x.pl?id=", L"\">", L"</a>"}));
  EXPECT_EQ(LinePattern(L"a(bc)d( e)?f+g").RequiredPieces(), (std::vector<std::wstring>{L"abcd", L"g"}));
}

TEST(LinePattern, RefusesWhatItCannotSearchInLinearTime) {
  for (const wchar_t* source : {L"a|", L"(|b)", L"a+?", L"a++", L"a{2}", L"(a)+", L"(a)*", L"(?:a)", L"(?=a)", L"\\d",
                                L"\\w+", L"\\bword", L"\\<a", L"a\\>", L"(a)\\1", L"[[:alpha:]]", L"(a*)?", L"[]a]"}) {
    EXPECT_THROW(LinePattern{source}, std::invalid_argument) << Show(source);
  }
  EXPECT_THROW(LinePattern{L"(a"}, boost::regex_error);
}

}  // namespace
