#include "service/text/HtmlToText.h"
#include "service/text/ReplaceAll.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HtmlToText, ConvertsFragments) {
  struct Case {
    const wchar_t* html;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"", L""},
      {L"a\r\nb\nc\rd", L"abcd"},                 // the source's own line ends go
      {L"a<br />b", L"a\r\nb"},                   // only "<br />" is a line break
      {L"a<br>b<br/>c", L"abc"},                  // the other forms are tags
      {L"a<br\r\n />b", L"a\r\nb"},               // line ends go before line breaks are found
      {L"x<img src=\"e/1.gif\" alt=\"晴れ\" width=\"16\" class=\"emoji\" border=\"0\" />y", L"x ( 晴れ ) y"},
      {L"x<img src=\"e/1.gif\"\t alt=\"①\" class=\"emoji\" />y", L"x ( ① ) y"},
      {L"x<img src=\"e/1.gif\" width=\"16\" alt=\"晴\" class=\"emoji\" />y", L"xy"},  // alt not after src
      {L"x<img src=\"e/1.gif\" class=\"emoji\" alt=\"晴\" width=\"16\" />y", L"xy"},  // class before alt
      {L"x<img src=\"e/1.gif\" alt=\"&amp;\" class=\"emoji\" />y", L"x ( & ) y"},
      {L"&amp;lt;", L"&lt;"},                     // each entity is decoded once, &amp; last
      {L"1&nbsp;&gt;&nbsp;0 &lt;b&gt;", L"1 > 0 <b>"},
      {L"&quot;&#12354;&#x3042;", L"&quot;&#12354;&#x3042;"},
      {L"a < b", L"a < b"},                       // a lone "<" stays
      {L"a < b > c", L"a  c"},                    // up to a later ">" it is a tag
      {L"<a href=\"x\">㈱ジュボ</a>～", L"㈱ジュボ～"},
  };
  for (const Case& c : cases) {
    std::wstring text = c.html;
    jubo::HtmlToText(text);
    EXPECT_EQ(text, c.text) << testing::PrintToString(std::wstring(c.html));
  }
}

TEST(HtmlToText, ConvertsAtMostAThousandEmojiImages) {
  std::wstring html, expected;
  for (int i = 0; i < 1001; ++i) {
    html += L"<img src=\"e.gif\" alt=\"" + std::to_wstring(i) + L"\" class=\"emoji\" />";
    if (i < 1000) expected += L" ( " + std::to_wstring(i) + L" ) ";
  }
  jubo::HtmlToText(html);
  EXPECT_EQ(html, expected);  // the 1001st is removed with the other tags
}

TEST(ReplaceAll, ReplacesTheChosenGroupOfEachMatch) {
  struct Case {
    const wchar_t* text;
    const wchar_t* pattern;
    int group;
    bool repeat;
    const wchar_t* result;
    int count;
  };
  const Case cases[] = {
      {L"a1b22c", L"([0-9]+)", 1, true, L"a#b#c", 2},
      {L"a1b22c", L"([0-9]+)", 1, false, L"a#b22c", 1},
      {L"k=v; k2=v2", L"([a-z0-9]+)=([a-z0-9]+)", 2, true, L"k=#; k2=#", 2},
      {L"k=v", L"([a-z]+)=(x)?", 2, true, L"k=v", 1},  // a group that took no part replaces nothing
      {L"ab", L"(a)(?=(b))", 2, true, L"ab", 1},         // nor does one outside the match
      {L"abc", L"([0-9]+)", 1, true, L"abc", 0},
      {L"ab", L"(x*)", 1, true, L"#a#b", 2},  // empty matches still move on
  };
  for (const Case& c : cases) {
    std::wstring text = c.text;
    EXPECT_EQ(jubo::ReplaceAll(text, boost::wregex(c.pattern), L"#", c.group, c.repeat), c.count) << c.pattern;
    EXPECT_EQ(text, c.result) << c.pattern;
  }
}

}  // namespace
