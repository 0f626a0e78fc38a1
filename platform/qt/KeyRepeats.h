#pragma once
// Tells the repeats of a key held down from new presses, in the key events that the window system
// hands a window. X11 repeats a held key as a release and a press at one time; Qt marks them as
// repeats only where it finds the press already in its queue as it reads the release, which it
// often does not (about half of them on an idle X server). The X server's times tell them all. A
// release that Qt drops (its window blocked by a modal one) drops its repeat's press too, so
// a press that follows an unseen release is new.
#include <QtGlobal>

class QKeyEvent;

namespace platform {

class KeyRepeats {
 public:
  // Give each press and release of the keys watched, in the order they come.
  void Released(const QKeyEvent& release);
  // Whether the press repeats a key that is held down.
  bool Repeats(const QKeyEvent& press);

 private:
  bool released_ = false;  // the last event seen was a release
  quint32 releasedCode_ = 0;
  quint64 releasedAt_ = 0;
};

}  // namespace platform
