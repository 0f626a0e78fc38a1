#include "service/text/HtmlToText.h"

#include "service/text/ReplaceAll.h"

#include <boost/regex.hpp>

#include <string>
#include <vector>

namespace jubo {
namespace {

constexpr int kMaxEmojiPerText = 1000;

struct Step {
  boost::wregex pattern;
  std::wstring replacement;
};

struct Patterns {
  std::vector<Step> lineBreaks;  // before the emoji images
  boost::wregex emoji;
  std::vector<Step> tagsAndEntities;  // after them
};

const Patterns& GetPatterns() {
  static const Patterns patterns{
      {
          {boost::wregex(L"(\r)"), L""},
          {boost::wregex(L"(\n)"), L""},
          {boost::wregex(L"(<br />)"), L"\r\n"},
      },
      // The class between the src value and alt holds a space and a tab.
      boost::wregex(L"(<img src=\"[^\"]+\"[ \t]+alt=\"([^\"]+)\"[^>]+class=\"emoji\"[^>]+>)"),
      {
          {boost::wregex(L"(<[^>]+>)"), L""},
          {boost::wregex(L"(&nbsp;)"), L" "},
          {boost::wregex(L"(&gt;)"), L">"},
          {boost::wregex(L"(&lt;)"), L"<"},
          {boost::wregex(L"(&amp;)"), L"&"},
      },
  };
  return patterns;
}

}  // namespace

void HtmlToText(std::wstring& text) {
  const Patterns& patterns = GetPatterns();
  for (const Step& step : patterns.lineBreaks) ReplaceAll(text, step.pattern, step.replacement, 1, true);
  ReplaceMatches(text, patterns.emoji, 1, true, kMaxEmojiPerText, boost::match_default,
                 [](const boost::wsmatch& match, std::wstring& out) {
                   out += L" ( ";
                   out.append(match[2].first, match[2].second);
                   out += L" ) ";
                 });
  for (const Step& step : patterns.tagsAndEntities) ReplaceAll(text, step.pattern, step.replacement, 1, true);
}

}  // namespace jubo
