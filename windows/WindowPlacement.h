#pragma once
// Where the alert popup and the program's own windows go on the screen's work area. The popup
// shows at the bottom right corner, above every other window; where windows of the program
// lie there, it steps along the bottom or the right edge out of their way. A window that opens
// goes in the middle, or where it keeps clear of the popup, or else where it leaves the popup
// a place beside it.
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QPoint;
class QWidget;

namespace windows {

// The corner where the popup of that outer size shows: its bottom right corner on the work area's.
QRect PopupCorner(const QRect& workArea, const QSize& popupFrame);

// The place for the popup nearest the work area's bottom right corner (the corner itself, then
// along the bottom edge leftwards and along the right edge upwards) that meets none of the
// rectangles; none when there is no such place.
std::optional<QRect> PopupPlace(const QRect& workArea, const QSize& popupFrame, const std::vector<QRect>& keepClear);

// The popup as a window that opens sees it: where it shows, or would show now (empty when
// there is no popup), its outer size, and the outer rectangles of the program's other windows
// on the screen.
struct PopupRoom {
  QRect place;
  QSize size;
  std::vector<QRect> otherWindows;
};

// The top left corner for the frame of a window that opens: centred on the work area where
// that keeps clear of the popup's place, else above it or to its left; where none of these
// does, the first of these and the work area's corners where the popup has a place beside
// the window (and the other windows), else beside the window alone; else centred.
QPoint OpeningPlace(const QRect& workArea, const QSize& frame, const PopupRoom& popup);

// Places a window that is opening and has no place of its own yet (one that was moved keeps
// its place, so a window shown again opens where it was) at its OpeningPlace.
void PlaceClearOfPopup(QWidget& window, const PopupRoom& popup);

}  // namespace windows
