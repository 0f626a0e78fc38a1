#include "windows/WindowPlacement.h"

#include "components/WorkArea.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace windows {

namespace {

// The top left corner for a frame of that size on the work area, clear of keepClear.
QPoint ClearPlace(const QRect& workArea, const QSize& frame, const QRect& keepClear) {
  // A frame larger than the work area shows its top left corner.
  const int left = std::max(workArea.left(), workArea.left() + (workArea.width() - frame.width()) / 2);
  const int top = std::max(workArea.top(), workArea.top() + (workArea.height() - frame.height()) / 2);
  const QPoint places[] = {
      {left, top},
      {left, std::max(workArea.top(), keepClear.top() - frame.height())},
      {std::max(workArea.left(), keepClear.left() - frame.width()), top},
  };
  for (const QPoint& place : places) {
    if (!QRect(place, frame).intersects(keepClear)) return place;
  }
  return places[0];
}

}  // namespace

QRect PopupCorner(const QRect& workArea, const QSize& popupFrame) {
  QRect corner(QPoint(), popupFrame);
  corner.moveBottomRight(workArea.bottomRight());
  return corner;
}

void PlaceClearOfPopup(QWidget& window, const QSize& popupFrame) {
  // Qt sets the attribute on an explicit move: the window has been placed before.
  if (window.testAttribute(Qt::WA_Moved)) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect workArea = components::WorkAreaOf(*screen);
  const QRect popup = popupFrame.isValid() ? PopupCorner(workArea, popupFrame) : QRect();
  // move() places the frame; its size counts the window manager's border once it is known.
  window.move(ClearPlace(workArea, window.frameGeometry().size(), popup));
}

}  // namespace windows
