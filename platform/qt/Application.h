#pragma once
// The program's application object. The program has no main window, so closing its last
// window does not end it; and an exception that an event handler lets out is shown as the
// program always showed one (platform/ExceptionDisplay.h) instead of ending the program.
// Handlers still catch where they are called (RunHandler): this is the net below them.
#include <QApplication>

namespace platform {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
