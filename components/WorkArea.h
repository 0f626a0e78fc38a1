#pragma once
// Every window of the program opens inside the screen's work area (the desktop less the
// panels and trays that reserve room), whole: not under a panel, not past an edge.
#include "platform/qt/WindowFrame.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <chrono>
#include <optional>

class QScreen;
class QWidget;

namespace components {

// An area of the screen (in the window's own pixels) to place a window in. On a screen scaled by
// a fraction (QT_SCALE_FACTOR 1.25, 1.5...) it is a pixel smaller at each edge: a place on its
// edge, rounded to the screen's own pixels, could reach a pixel past it.
QRect PlacingArea(const QRect& area, qreal ratio);

// The screen's work area, as PlacingArea gives it.
QRect WorkAreaOf(const QScreen& screen);

// The window's outer rectangle (frame included) as the X server has it at one look, where it
// tells before the deadline, else as Qt has it. A decision that asks both where the window is and
// whether it lies inside takes both from one look: two looks can straddle the window manager's
// answer to a move, and a correction from the earlier one would undo it.
class FrameLook {
 public:
  explicit FrameLook(const QWidget& window,
                     std::chrono::steady_clock::time_point deadline = platform::AnswerDeadline());

  // In the window's own pixels, rounded outwards.
  QRect Frame() const { return frame_; }

  // Whether it lies inside the area (in the window's own pixels): as the screen's own pixels have
  // it where the X server told (the frame in the window's pixels is rounded outwards), else as Qt
  // has it, inside the area's PlacingArea.
  bool Inside(const QRect& area) const;

 private:
  qreal ratio_;
  std::optional<QRect> native_;  // in the screen's own pixels, as the X server told it
  QRect frame_;
};

// The frame alone, at a look of its own.
inline QRect FrameOf(const QWidget& window,
                     std::chrono::steady_clock::time_point deadline = platform::AnswerDeadline()) {
  return FrameLook(window, deadline).Frame();
}

// The window's outer rectangle moved into the area as little as it takes; a rectangle wider
// or taller than the area is first made as wide or as tall as the area.
QRect InsideArea(const QRect& frame, const QRect& area);

// Keeps a top-level window inside its screen's work area while it shows, until the user moves
// or resizes it: once the window manager has framed it (the frame's size is known only then),
// whenever the window manager places it or sets its frame anew (it may do so a moment after
// the window appeared, or answer a correction with a place of its own), and when the work area
// changes (a panel that starts, or sets its strip, after the window has appeared). A window
// larger than the work area is made smaller, below its minimum size if need be. A move or
// resize made while a mouse button is down or a grab holds the keyboard, or once the window had
// settled inside, is the user's (a drag, or a move by the window manager's keys or its window
// menu): from then on, what the user does with the window is the user's, until it is shown
// again, the window manager sets its frame anew or the work area changes. A window manager that
// keeps putting the window elsewhere is left alone after a few corrections. Each look at a change
// waits for the X server until one deadline (platform/qt/WindowFrame.h): where another client
// holds the server, it goes by Qt's figures, and the window manager's answer to a correction made
// from them brings the next look.
// Child of the window it keeps.
class WorkAreaGuard : public QObject {
 public:
  explicit WorkAreaGuard(QWidget& window);

  // Whether the window's place and size are the user's in this showing (see above): until then
  // every change of them is the window manager's or the guard's own.
  bool UsersPlace() const { return usersPlace_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Corrections allowed again: a showing, a frame set anew, a work area that changed.
  void StartPlacing();
  void WindowSystemChanged(platform::FrameChange change);
  void FitLater();
  void Fit();
  void WatchScreen();

  QWidget& window_;
  bool framed_ = false;      // exposed by the window manager in this showing
  bool usersPlace_ = false;  // moved or resized by the user in this showing
  bool fitQueued_ = false;
  int corrections_ = 0;   // since placing started
  bool settled_ = false;  // found inside since placing started
  bool grabbed_ = false;  // a grab of the keyboard holds the window's focus
  QRect settledFrame_;    // the frame as it was found then
  QRect corrected_;       // the frame as it was when the last correction was asked for
  QPointer<QScreen> screen_;
  QMetaObject::Connection areaChanged_;
  platform::FrameChangeWatch frameChanges_;
};

}  // namespace components
