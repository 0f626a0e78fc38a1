#pragma once
// When a window of the program's that has the keyboard focus goes (closed or hidden), the
// focus goes back to the program's window that had it before, where that one still shows. The
// window manager would give it to no window: openbox, for one, falls back to no tool window,
// and the instant window is one. A window the user moved away from to another program's is
// still the one the focus comes back to: the program's windows hand the focus on among
// themselves, as a dialog hands it back to its owner.
#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace platform {

class FocusReturn : public QObject {
 public:
  FocusReturn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Activated();
  void Gone(const QWidget& window);

  QPointer<QWidget> active_;              // the active window, as Qt last told
  std::vector<QPointer<QWidget>> order_;  // the windows by their last activation, the newest last
};

}  // namespace platform
