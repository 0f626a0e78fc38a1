#pragma once
// Where the program's own windows open: in the middle of the screen's work area, clear of the
// bottom right corner where the alert popup shows above every other window.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace windows {

// Places a window that is opening and has no place of its own yet (one that was moved keeps
// its place, so a window shown again opens where it was).
void PlaceClearOfPopup(QWidget& window);

// The top left corner for a frame of that size: centred on the work area; where that meets
// the area kept clear, moved up, or else left, to clear it, as far as the work area allows.
QPoint ClearPlace(const QRect& workArea, const QSize& frame, const QRect& keepClear);

}  // namespace windows
