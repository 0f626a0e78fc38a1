#include "platform/ExceptionDisplay.h"

#include "platform/UiServices.h"

namespace platform {
namespace {
std::string& Title() {
  static std::string title;  // main thread only
  return title;
}
}  // namespace

void SetApplicationTitle(std::string_view title) { Title() = title; }

std::string ApplicationTitle() { return Title(); }

std::string ExceptionMessage(std::exception_ptr exception) {
  std::string message;
  try {
    if (exception) std::rethrow_exception(exception);
  } catch (const char* text) {
    message = text ? text : "";
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
  }
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    // The last character's first byte decides, as it always has for multi-byte text.
    std::size_t last = message.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80) --last;
    if (static_cast<unsigned char>(message[last]) > '.') message += '.';
  }
  return message;
}

void ShowException(std::exception_ptr exception) noexcept {
  try {
    MessageBox(ExceptionMessage(exception), ApplicationTitle(), MessageBoxIcon::Error);
  } catch (...) {
    // Nothing more can be told; the program goes on.
  }
}

}  // namespace platform
