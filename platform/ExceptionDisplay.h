#pragma once
// An exception that leaves an event handler does not end the program: it is shown in a
// message box titled with the application's title, and the program goes on, as it always
// did. Every entry from the event loop into the program's code goes through RunHandler.
#include <exception>
#include <string>
#include <string_view>

namespace platform {

void SetApplicationTitle(std::string_view title);
std::string ApplicationTitle();

// The text an exception is shown with: a text exception's text, a standard exception's
// what(), nothing for anything else; a final '.' is added after a character above '.'.
std::string ExceptionMessage(std::exception_ptr exception);

// Shows the exception in an OK box with the error icon, without waiting; never throws.
void ShowException(std::exception_ptr exception) noexcept;

// Runs handler, showing whatever it throws.
template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

}  // namespace platform
