#pragma once
// Every window of the program opens inside the screen's work area (the desktop less the
// panels and trays that reserve room), whole: not under a panel, not past an edge.
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

namespace components {

// The screen's work area. On a screen scaled by a fraction (QT_SCALE_FACTOR 1.25, 1.5...) it is
// a pixel smaller at each edge: a place on its edge, rounded to the screen's own pixels, could
// reach a pixel past it.
QRect WorkAreaOf(const QScreen& screen);

// The window's outer rectangle moved into the area as little as it takes; a rectangle wider
// or taller than the area is first made as wide or as tall as the area.
QRect InsideArea(const QRect& frame, const QRect& area);

// Keeps a top-level window inside its screen's work area when it opens: at every showing, once
// the window manager has framed it (the frame's size is known only then). A
// window larger than the work area is made smaller, below its minimum size if need be. A
// correction is made once per showing: where the window manager does not put the window
// where it was asked to, the window stays where the window manager put it, and what the user
// does with the window afterwards is the user's. Child of the window it keeps.
class WorkAreaGuard : public QObject {
 public:
  explicit WorkAreaGuard(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QWidget& window_;
  bool awaitingFrame_ = false;
};

}  // namespace components
