#pragma once
// The program's start-up: creates the forms and data modules in their order, sets their
// global pointers, runs the event loop and, when it has ended, closes down in the order
// the worker needs: first the worker is stopped and joined (TForm_Alert::FormDestroy), then
// everything is destroyed in reverse order of creation.
//
// The order: Form_Alert, Form_Info, Form_Setting, Form_AlertWindow, Form_LogBrowser,
// OptionContainer (whose constructor reads the settings, tidies the database, restores the
// main form's working state and arms its timers), TempInfoContainer, Form_Console.
//
// main() and the tests' program fixture both start the program through this class. It
// needs the application object and the UI services; the service client must be started.
#include "platform/RecordingMessageSink.h"
#include "platform/qt/FocusReturn.h"
#include "platform/qt/QtMessageSink.h"

#include <memory>

class TForm_Alert;
class TForm_Info;
class TForm_Setting;
class TForm_AlertWindow;
class TForm_LogBrowser;
class TOptionContainer;
class TTempInfoContainer;
class TForm_Console;

inline constexpr const char* kApplicationTitle = "Jubo Alert";
inline constexpr const char* kSingleInstanceName = "Jubo Alert Mutex 5B0E93D1C7A248f6B9D07E3F1A2C4B58";

class JuboAlertProgram {
 public:
  // Throws what the start-up throws, having closed down what it had created.
  JuboAlertProgram();
  JuboAlertProgram(const JuboAlertProgram&) = delete;
  JuboAlertProgram& operator=(const JuboAlertProgram&) = delete;
  ~JuboAlertProgram();  // Shutdown, then the objects in reverse order

  // Runs the event loop until the main form has closed.
  int Run();
  // Stops the instant window's shop thread, then the main form's FormDestroy: stops the
  // timers and the worker (see TForm_Alert).
  void Shutdown();

  platform::QtMessageSink& Sink() noexcept { return sink_; }

 private:
  void Create();
  void DestroyAll();

  platform::QtMessageSink sink_;
  platform::ScopedMessageSink installedSink_{sink_};
  std::unique_ptr<platform::FocusReturn> focusReturn_;
  std::unique_ptr<TForm_Alert> alert_;
  std::unique_ptr<TForm_Info> info_;
  std::unique_ptr<TForm_Setting> setting_;
  std::unique_ptr<TForm_AlertWindow> alertWindow_;
  std::unique_ptr<TForm_LogBrowser> logBrowser_;
  std::unique_ptr<TOptionContainer> options_;
  std::unique_ptr<TTempInfoContainer> tempInfo_;
  std::unique_ptr<TForm_Console> console_;
};
