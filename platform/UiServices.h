#pragma once
// Message boxes go through one replaceable service, so handlers that ask or report can
// run headless: the program installs the Qt one (platform/qt/QtUiServices.h), tests a
// recorder (platform/RecordingUiServices.h).
#include <string>
#include <string_view>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };
// The answers carry the numbers the program's own code has always compared with.
enum class MessageBoxResult { Failed = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class IUiServices {
 public:
  virtual ~IUiServices() = default;
  // A modal box without owner window. Texts are UTF-8 and shown as plain text.
  virtual MessageBoxResult MessageBox(std::string_view text, std::string_view title, MessageBoxButtons buttons,
                                      MessageBoxIcon icon) = 0;
};

// Shows a box through the installed services (main thread only). Without any installed
// the answer is Failed, which no question takes for a yes.
MessageBoxResult MessageBox(std::string_view text, std::string_view title,
                            MessageBoxButtons buttons = MessageBoxButtons::Ok,
                            MessageBoxIcon icon = MessageBoxIcon::None);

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
