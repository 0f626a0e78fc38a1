#include "service/text/HtmlToText.h"

#include "common/NeverDestroyed.h"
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

// Never destroyed: a worker left running at exit may still be converting a text.
struct Patterns {
  // Before the emoji images.
  const std::vector<Step> lineBreaks{
      {LinePattern(L"(\r)"), L""},
      {LinePattern(L"(\n)"), L""},
      {LinePattern(L"(<br />)"), L"\r\n"},
  };
  // The class between the src value and alt holds a space and a tab.
  const LinePattern emoji{L"(<img src=\"[^\"]+\"[ \t]+alt=\"([^\"]+)\"[^>]+class=\"emoji\"[^>]+>)"};
  // After them.
  const std::vector<Step> tagsAndEntities{
      {LinePattern(L"(<[^>]+>)"), L""},
      {LinePattern(L"(&nbsp;)"), L" "},
      {LinePattern(L"(&gt;)"), L">"},
      {LinePattern(L"(&lt;)"), L"<"},
      {LinePattern(L"(&amp;)"), L"&"},
  };
};

}  // namespace

void HtmlToText(std::wstring& text) {
  const Patterns& patterns = NeverDestroyed<Patterns>();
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
