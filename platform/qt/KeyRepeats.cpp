#include "platform/qt/KeyRepeats.h"

#include <QKeyEvent>

#include <utility>

namespace platform {

void KeyRepeats::Released(const QKeyEvent& release) {
  released_ = true;
  releasedCode_ = release.nativeScanCode();
  releasedAt_ = release.timestamp();
}

bool KeyRepeats::Repeats(const QKeyEvent& press) {
  // Events that Qt makes up (tests, input methods) carry no scan code and a time of their own:
  // their mark alone tells.
  const bool paired = std::exchange(released_, false) && press.nativeScanCode() != 0 &&
                      press.nativeScanCode() == releasedCode_ && press.timestamp() == releasedAt_;
  return press.isAutoRepeat() || paired;
}

}  // namespace platform
