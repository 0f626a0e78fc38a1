#pragma once
// Posting a message to a window, as the worker reports a command's end.
#include <cstdint>

namespace platform {

using WindowHandle = std::uintptr_t;  // 0: no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

constexpr std::uint32_t kWmApp = 0x8000;   // WM_APP
constexpr std::uint32_t kWmUser = 0x0400;  // WM_USER

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  // Thread-safe; messages to one window arrive in posting order. A post to a window
  // that is gone is dropped.
  virtual void Post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) = 0;
};

// Posts through the installed sink; dropped when none is installed.
void PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// Installs the process-wide sink; returns the previous one. Posts in flight end first, so
// the previous sink may be destroyed once this returns.
IMessageSink* SetMessageSink(IMessageSink* sink) noexcept;

}  // namespace platform
