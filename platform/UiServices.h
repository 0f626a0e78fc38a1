#pragma once
// Message boxes go through one replaceable service, so handlers that ask or report can
// run headless: the program installs the Qt one (platform/qt/QtUiServices.h), tests a
// recorder (platform/RecordingUiServices.h).
//
// No box holds up the program: a box that informs is shown and the call returns at once;
// a question is shown and its answer comes later, to a handler, from the event loop, so no
// handler is ever re-entered from inside a box. While a box of the same title and text
// (and, for a question, the same window) is open, a second one is not shown: a question
// asked again joins the open one and takes its answer too.
#include <functional>
#include <string>
#include <string_view>

class QWidget;  // the window a question is about; only the Qt services look at it

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };
// The answers carry the numbers the program's own code has always compared with.
enum class MessageBoxResult { Failed = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Who brings a box up: the user, asking for it at that moment (a menu item, a button), or the
// program by itself (what a check found, a transfer that ended). A box of the program's own does
// not take the keyboard from another program: it shows without being activated where no window
// of the program's is the active one, and stays until the user answers it.
enum class MessageBoxCause { User, Program };

// Takes a question's answer, on the main thread.
using AnswerHandler = std::function<void(MessageBoxResult)>;

class IUiServices {
 public:
  virtual ~IUiServices() = default;
  // A box that informs, with an OK button and no owner window; returns without waiting.
  // Texts are UTF-8 and shown as plain text.
  virtual void MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon,
                          MessageBoxCause cause) = 0;
  // A question. With an owner it keeps only that window from input until it is answered.
  // Yes is the answer that throws away or stops: the default button is the other one, as
  // Escape is.
  // answer runs once with the user's answer; it may run before Ask returns (a recorder).
  // A question that is open already is not shown again: the request joins it, and its
  // answer runs with that box's answer, after those of the earlier requests. When the box
  // goes unanswered (its owner freed, the services gone), answer never runs.
  virtual void Ask(std::string_view text, std::string_view title, MessageBoxButtons buttons, MessageBoxIcon icon,
                   QWidget* owner, AnswerHandler answer) = 0;
};

// Shows a box through the installed services (main thread only); nothing without any.
void MessageBox(std::string_view text, std::string_view title, MessageBoxIcon icon = MessageBoxIcon::None);
// A box the program brings up by itself.
void MessageBox(std::string_view text, std::string_view title, MessageBoxCause cause);

// Asks through the installed services (main thread only). Without any installed the answer
// is Failed, at once, which no question takes for a yes.
void Ask(std::string_view text, std::string_view title, AnswerHandler answer, QWidget* owner = nullptr,
         MessageBoxButtons buttons = MessageBoxButtons::YesNo, MessageBoxIcon icon = MessageBoxIcon::None);

// Installs the process-wide services; returns the previous ones. Null removes them.
IUiServices* SetUiServices(IUiServices* services) noexcept;

// Installs services for the lifetime of this object, then puts the previous ones back.
class ScopedUiServices {
 public:
  explicit ScopedUiServices(IUiServices& services) : previous_(SetUiServices(&services)) {}
  ScopedUiServices(const ScopedUiServices&) = delete;
  ScopedUiServices& operator=(const ScopedUiServices&) = delete;
  ~ScopedUiServices() { SetUiServices(previous_); }

 private:
  IUiServices* previous_;
};

}  // namespace platform
