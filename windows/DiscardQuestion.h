#pragma once
// A window holding text of the user's that closing would throw away asks first, however it is
// closed (its close button, Escape, the title bar, the program ending its windows): "確認",
// Yes and No, anything but Yes keeping the window open. The answer comes later, from the event
// loop: Yes closes the window without asking again, never inside its own closeEvent. Asked
// while the program closes its windows, a Yes lets the program go on closing; asked while the
// question is open already (the user closed the window first), the request joins the open
// question and takes its answer. Once the program is ending nobody is asked any more.
#include "windows/MainFormServices.h"

#include <functional>

class QWidget;

namespace windows {

class DiscardQuestion {
 public:
  // holdsText tells whether closing now would throw text away; window owns this object.
  DiscardQuestion(QWidget& window, IMainFormServices& mainForm, std::function<bool()> holdsText);
  DiscardQuestion(const DiscardQuestion&) = delete;
  DiscardQuestion& operator=(const DiscardQuestion&) = delete;

  // For the window's closeEvent: true when it may close now; otherwise the question is
  // asked and the close waits for its answer.
  bool MayClose();
  // Closes the window without the question: its text has gone where it belongs (sent,
  // posted, saved), or the user has said Yes.
  void CloseWithoutQuestion();

 private:
  void Ask();

  QWidget& window_;
  IMainFormServices& mainForm_;
  std::function<bool()> holdsText_;
  bool closeWithoutQuestion_ = false;
};

}  // namespace windows
