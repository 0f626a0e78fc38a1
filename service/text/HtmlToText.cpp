#include "service/text/HtmlToText.h"

#include "service/text/ReplaceAll.h"

#include <boost/regex.hpp>

#include <string>
#include <vector>

namespace jubo {
namespace {

constexpr int kMaxEmojiPerText = 1000;

struct Step {
  LinePattern pattern;
  std::wstring replacement;
};

struct Patterns {
  std::vector<Step> lineBreaks;  // before the emoji images
  LinePattern emoji;
  std::vector<Step> tagsAndEntities;  // after them
};

// Never destroyed: a worker left running at exit may still be converting a text.
const Patterns& GetPatterns() {
  static const Patterns& patterns = *new Patterns{
      {
          {LinePattern(L"(\r)"), L""},
          {LinePattern(L"(\n)"), L""},
          {LinePattern(L"(<br />)"), L"\r\n"},
      },
      // The class between the src value and alt holds a space and a tab.
      LinePattern(L"(<img src=\"[^\"]+\"[ \t]+alt=\"([^\"]+)\"[^>]+class=\"emoji\"[^>]+>)"),
      {
          {LinePattern(L"(<[^>]+>)"), L""},
          {LinePattern(L"(&nbsp;)"), L" "},
          {LinePattern(L"(&gt;)"), L">"},
          {LinePattern(L"(&lt;)"), L"<"},
          {LinePattern(L"(&amp;)"), L"&"},
      },
  };
  return patterns;
}

}  // namespace

void HtmlToText(std::wstring& text) {
  const Patterns& patterns = GetPatterns();
  for (const Step& step : patterns.lineBreaks) ReplaceAll(text, step.pattern, step.replacement, 1, true);
  ReplaceMatches(text, patterns.emoji, 1, true, kMaxEmojiPerText,
                 [](const boost::wsmatch& match, std::wstring& out) {
                   out += L" ( ";
                   out.append(match[2].first, match[2].second);
                   out += L" ) ";
                 });
  for (const Step& step : patterns.tagsAndEntities) ReplaceAll(text, step.pattern, step.replacement, 1, true);
}

}  // namespace jubo
