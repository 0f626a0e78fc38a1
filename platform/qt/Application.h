#pragma once
// The program's application object. The program has no main window, so closing its last
// window does not end it; and an exception that an event handler lets out is shown as the
// program always showed one (platform/ExceptionDisplay.h) instead of ending the program.
// Handlers still catch where they are called (RunHandler): this is the net below them.
// Qt's own texts (the file and colour dialogs, standard buttons) are Japanese, as the
// program's own are, whatever the desktop's language. Enter does the same in the program's
// windows whatever the desktop (platform/qt/EnterKey.h), and a key held down does one thing, as on
// Windows (platform/qt/HeldKeys.h).
#include "platform/qt/EnterKey.h"
#include "platform/qt/HeldKeys.h"

#include <QApplication>
#include <QTranslator>

namespace platform {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // Call before the application object exists: the global hot key needs X11, so the
  // program runs on the xcb platform (XWayland on a Wayland desktop), falling back to
  // Wayland without a hot key. A platform the user chose (QT_QPA_PLATFORM) is kept. The
  // programs the program starts get the variable as it was (platform/ProgramEnvironment.h).
  static void PreferXcbPlatform();

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QTranslator qtTexts_;
  EnterKey enterKey_;
  // Made last: the filter installed last runs first, so every other one sees the repeats marked.
  HeldKeys heldKeys_;
};

}  // namespace platform
