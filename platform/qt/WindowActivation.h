#pragma once
// Makes a window of the program's the active one, at the X server's present time: the window
// manager is asked to activate it, and the window takes the keyboard focus itself.
// QWidget::activateWindow stamps its request with the time of the last event the program saw;
// after a window of the program's has gone by a key or a click, that time is older than the
// moment the server took the focus from the window that went, and a window manager that passes
// the request's time on to the server (xfwm4) sets a focus that the server refuses. And where the
// focus fell back to the window under the pointer as the other went, xfwm4 counts that window as
// the active one, leaves the focus on a window of its own and takes no request for the window it
// counts active: there the window's own focus is what puts the keyboard where xfwm4 says.
//
// The present time comes from a connection of its own to the display Qt opened, as the change of
// a property of a window of its own; without an X connection (offscreen) Qt's activation is used,
// and so it is where the time does not come within a bound: the server refused the change (another
// client destroyed that window: a new one tells the time from then on) or does not answer.
#include <cstdint>
#include <optional>

struct xcb_connection_t;
class QWidget;

namespace platform {

class WindowActivation {
 public:
  WindowActivation();
  WindowActivation(const WindowActivation&) = delete;
  WindowActivation& operator=(const WindowActivation&) = delete;
  ~WindowActivation();

  // Raises the window and makes it the active one.
  void Activate(QWidget& window);

 private:
  // The X server's present time, once every request that Qt has sent before has been served;
  // none where it does not come within the bound.
  std::optional<std::uint32_t> PresentTime();
  void MakeClock();
  bool ManagerActivates();

  xcb_connection_t* program_ = nullptr;  // Qt's
  xcb_connection_t* own_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t clock_ = 0;  // the window whose property changes tell the time
  std::uint32_t timeProperty_ = 0;
  std::uint32_t activeWindow_ = 0;
};

}  // namespace platform
