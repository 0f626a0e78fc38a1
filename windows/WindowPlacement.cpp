#include "windows/WindowPlacement.h"

#include "components/WorkArea.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace windows {

namespace {

bool MeetsAny(const QRect& place, const std::vector<QRect>& rectangles) {
  return std::any_of(rectangles.begin(), rectangles.end(), [&](const QRect& r) { return r.intersects(place); });
}

}  // namespace

QRect PopupCorner(const QRect& workArea, const QSize& popupFrame) {
  QRect corner(QPoint(), popupFrame);
  corner.moveBottomRight(workArea.bottomRight());
  return corner;
}

std::optional<QRect> PopupPlace(const QRect& workArea, const QSize& popupFrame, const std::vector<QRect>& keepClear) {
  const QRect corner = PopupCorner(workArea, popupFrame);
  // The first free place leftwards lies against the left edge of something in the way, the
  // first upwards against its top edge.
  std::vector<QRect> places = {corner};
  for (const QRect& other : keepClear) {
    places.push_back(corner.translated(other.left() - corner.right() - 1, 0));
    places.push_back(corner.translated(0, other.top() - corner.bottom() - 1));
  }
  const auto distance = [&](const QRect& place) { return (corner.topLeft() - place.topLeft()).manhattanLength(); };
  std::stable_sort(places.begin(), places.end(),
                   [&](const QRect& a, const QRect& b) { return distance(a) < distance(b); });
  for (const QRect& place : places) {
    if (place.left() <= corner.left() && place.top() <= corner.top() && workArea.contains(place) &&
        !MeetsAny(place, keepClear)) {
      return place;
    }
  }
  return std::nullopt;
}

QPoint OpeningPlace(const QRect& workArea, const QSize& frame, const PopupRoom& popup) {
  // A frame larger than the work area shows its top left corner.
  const int left = std::max(workArea.left(), workArea.left() + (workArea.width() - frame.width()) / 2);
  const int top = std::max(workArea.top(), workArea.top() + (workArea.height() - frame.height()) / 2);
  const QPoint centred(left, top);
  if (popup.place.isEmpty()) return centred;
  const QPoint besidePopup[] = {
      centred,
      {left, std::max(workArea.top(), popup.place.top() - frame.height())},
      {std::max(workArea.left(), popup.place.left() - frame.width()), top},
  };
  for (const QPoint& place : besidePopup) {
    if (!QRect(place, frame).intersects(popup.place)) return place;
  }
  // The popup has to step aside: a place where it has room beside the window.
  const int right = std::max(workArea.left(), workArea.left() + workArea.width() - frame.width());
  const int bottom = std::max(workArea.top(), workArea.top() + workArea.height() - frame.height());
  std::vector<QPoint> places(std::begin(besidePopup), std::end(besidePopup));
  places.insert(places.end(), {workArea.topLeft(), {right, workArea.top()}, {workArea.left(), bottom}});
  for (const bool withOthers : {true, false}) {
    for (const QPoint& place : places) {
      std::vector<QRect> keepClear = withOthers ? popup.otherWindows : std::vector<QRect>{};
      keepClear.emplace_back(place, frame);
      if (PopupPlace(workArea, popup.size, keepClear)) return place;
    }
  }
  return centred;
}

void PlaceClearOfPopup(QWidget& window, const PopupRoom& popup) {
  // Qt sets the attribute on an explicit move: the window has been placed before.
  if (window.testAttribute(Qt::WA_Moved)) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // move() places the frame; its size counts the window manager's border once it is known.
  window.move(OpeningPlace(components::WorkAreaOf(*screen), components::FrameOf(window).size(), popup));
}

}  // namespace windows
