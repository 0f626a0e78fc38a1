#pragma once
// Where the program's own windows open: in the middle of the screen's work area, clear of the
// bottom right corner where the alert popup shows above every other window.
class QRect;
class QSize;
class QWidget;

namespace windows {

// Where the alert popup of that outer size shows: its bottom right corner on the work area's.
QRect PopupCorner(const QRect& workArea, const QSize& popupFrame);

// Places a window that is opening and has no place of its own yet (one that was moved keeps
// its place, so a window shown again opens where it was): centred on the work area; where
// that meets the popup's corner (a popup of that outer size; none when it is invalid), moved
// up, or else left, to clear it, as far as the work area allows.
void PlaceClearOfPopup(QWidget& window, const QSize& popupFrame);

}  // namespace windows
