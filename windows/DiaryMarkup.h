#pragma once
// The styles of a diary body and the markup they are posted as.
//
// A body is cut into runs, each a longest stretch of characters with the same size, colour,
// bold, italic, underline and strike-out; each run is written as its opening tags, its text
// as typed (not escaped) and its closing tags. A line break joins the run before it (at the
// very start, the one after it), so a line break never splits a run. The editor's automatic
// colour and size give no span, nor do black and 10 points.
#include <QTextCharFormat>

#include <cstdint>
#include <string>

class QTextDocument;

namespace windows {

struct RunStyle {
  int points = 0;             // whole points; 0 for the editor's own size
  std::uint32_t colour = 0;   // 0x00BBGGRR; 0 for black and the automatic colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  bool operator==(const RunStyle&) const = default;
};

// The style of a character format.
RunStyle StyleOfFormat(const QTextCharFormat& format);

// The colour value of the platform (blue-green-red) for a Qt colour; BgrColor
// (windows/Colors.h) goes back.
std::uint32_t ColourValue(const QColor& colour);

// Appends the run's opening tags, text and closing tags; nothing for an empty text. Sizes 8
// and 18 give the small and large spans, a colour other than 0 the colour span, then strong,
// em, u and del, each closed in reverse order.
void WrapRunInMarkup(const RunStyle& style, const std::wstring& text, std::wstring& markup);

// The markup of the whole document: false, with markup empty, for an empty document.
bool BuildMarkup(const QTextDocument& document, std::wstring& markup);

}  // namespace windows
