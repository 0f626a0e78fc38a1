#pragma once
// When a window of the program's that has the keyboard focus goes (closed or hidden), the
// focus goes back to the program's window that was active immediately before it, where that
// one still shows: a dialog hands the focus back to the window it was opened from. The window
// manager would give it to no window: openbox, for one, falls back to no tool window, and the
// instant window is one.
//
// Only there: a window that took the focus from another program's (the popup set to take the
// focus, the instant window called by the hot key, a box the user clicked on) hands it to none
// of the program's windows when it goes, whatever the program's windows did before; the window
// manager puts it where it likes, as a rule back to that other program. A window that takes the
// focus back keeps the window it came from, so a dialog opened from a dialog hands back twice.
//
// Nor where the user went to another program while the window was going (a click or Alt+Tab while
// its closing handler worked: a settings file written, a busy machine): the window manager has
// given that program the focus, and the hand-back, at the X server's present time, would take it
// away. The X server is asked as the window begins to hide, before Qt unmaps it: once it is
// unmapped, the window manager may put the focus where it likes. Where Qt and the X server
// differ on where the focus is (Qt's word comes late), the server's holds.
#include "platform/qt/FocusLeaving.h"
#include "platform/qt/WindowActivation.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;
class QWindow;

namespace platform {

class FocusReturn : public QObject {
 public:
  FocusReturn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A window of the program's and the one that was active immediately before it, when that was
  // one of the program's.
  struct Came {
    QPointer<QWidget> window;
    QPointer<QWidget> from;
    QPointer<QWindow> watched;  // its native window, watched for its hiding
  };

  void Activated();
  void Left();
  void Hiding(QWidget& window);
  void Gone(const QWidget& window);
  Came* Find(const QWidget& window);

  QPointer<QWidget> active_;      // the active window, as Qt last told; null while another program's is
  QPointer<QWidget> handingTo_;   // the window the focus is being handed back to
  // The active window that began to hide while the X focus was already on another program's
  // window (the user went there meanwhile): when it has gone, no focus is handed back.
  QPointer<QWidget> leftBehind_;
  // The active window that began to hide, and until when the X server's answers are waited for,
  // from the question where the focus is to the hand-back when it has gone.
  QPointer<QWidget> hiding_;
  WindowActivation::Deadline handBackBy_;
  std::vector<Came> came_;
  WindowActivation activation_;
  FocusLeaving leaving_{[this] { Left(); }};
};

}  // namespace platform
