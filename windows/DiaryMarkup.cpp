/*
 * Turns the editor's QTextDocument into the posting markup. Each fragment's character format
 * becomes a RunStyle, and BuildMarkup gathers consecutive text of equal style into one run.
 * WrapRunInMarkup then writes each run with its tags. ColourValue packs a Qt colour into the
 * 0x00BBGGRR value that RunStyle and the window's colour items compare.
 */
#include "windows/DiaryMarkup.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <cstdio>
#include <optional>

namespace windows {

RunStyle StyleOfFormat(const QTextCharFormat& format) {
  RunStyle style;
  // Only a size the format sets itself counts. For example, 10.5 points is 210 twentieths, which
  // gives 10. The 1e-6 keeps a product that floating error leaves just under a whole number from
  // dropping one.
  if (format.hasProperty(QTextFormat::FontPointSize)) {
    // Twentieths of a point, divided by 20 with the remainder dropped.
    style.points = static_cast<int>(std::floor(format.fontPointSize() * 20.0 + 1e-6)) / 20;
  }
  // A brush with no style is the automatic colour, which stays 0.
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
    style.colour = ColourValue(format.foreground().color());
  }
  style.bold = format.fontWeight() >= QFont::Bold;
  style.italic = format.fontItalic();
  style.underline = format.fontUnderline();
  style.strikeOut = format.fontStrikeOut();
  return style;
}

std::uint32_t ColourValue(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

void WrapRunInMarkup(const RunStyle& style, const std::wstring& text, std::wstring& markup) {
  if (text.empty()) return;
  std::wstring opening;
  std::wstring closing;
  // Each tag opens after the earlier ones and closes before them, so bold and italic give
  // <strong><em>text</em></strong>.
  auto wrap = [&](const std::wstring& open, const std::wstring& close) {
    opening += open;
    closing.insert(0, close);
  };
  if (style.points == 8) wrap(L"<span class=\"small\">", L"</span>");
  if (style.points == 18) wrap(L"<span class=\"large\">", L"</span>");
  if (style.colour != 0) {
    wchar_t colour[16];
    // Red comes from the low byte: red 255, green 128, blue 0 is 0x0080FF and prints #ff8000.
    std::swprintf(colour, 16, L"#%0.2x%0.2x%0.2x", style.colour & 0xFF, (style.colour >> 8) & 0xFF,
                  (style.colour >> 16) & 0xFF);
    wrap(std::wstring(L"<span style=\"color:") + colour + L"\">", L"</span>");
  }
  if (style.bold) wrap(L"<strong>", L"</strong>");
  if (style.italic) wrap(L"<em>", L"</em>");
  if (style.underline) wrap(L"<u>", L"</u>");
  if (style.strikeOut) wrap(L"<del>", L"</del>");
  markup += opening;
  markup += text;
  markup += closing;
}

bool BuildMarkup(const QTextDocument& document, std::wstring& markup) {
  markup.clear();
  if (document.isEmpty()) return false;
  std::optional<RunStyle> runStyle;
  std::wstring run;
  auto append = [&](const RunStyle& style, const QString& text) {
    // A differing style flushes the run collected so far. Equal styles keep extending the run
    // across fragments and blocks, so one run can span several lines.
    if (runStyle && !(*runStyle == style)) {
      WrapRunInMarkup(*runStyle, run, markup);
      run.clear();
    }
    runStyle = style;
    run += text.toStdWString();
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) {
      // The line break goes with the run before it; at the start it waits for the first run.
      run += L'\n';
    }
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QString text = fragment.text();
      // Line breaks inside a block (Shift+Enter) are line breaks as well.
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      append(StyleOfFormat(fragment.charFormat()), text);
    }
  }
  if (!runStyle) runStyle = RunStyle{};  // line breaks alone
  WrapRunInMarkup(*runStyle, run, markup);
  return true;
}

}  // namespace windows
