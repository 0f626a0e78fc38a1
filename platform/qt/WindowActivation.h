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
// and so it is where the time does not come: the server refused the change (another client
// destroyed that window: a new one tells the time from then on), no window manager takes
// activation requests, or the connection could not be opened.
//
// An activation waits for the server until a deadline (by default kAnswerBound from its start),
// polling for each answer; whether the window manager takes activation requests is asked once, and again when
// it changes its list of hints. Where the server has not answered by then (another client holds
// it), Qt's activation, which waits for the server, is not used either: the window is activated
// once the server answers again, and left as it is where it does not answer then either. The
// connection is opened on a thread (opening waits for the server without bound), at the start
// and again at the activation after it was lost (another client killed it), and taken as soon as
// it is open.
#include "platform/OwnedThread.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;
struct xcb_property_notify_event_t;
class QWidget;

namespace platform {

class WindowActivation {
 public:
  WindowActivation();
  WindowActivation(const WindowActivation&) = delete;
  WindowActivation& operator=(const WindowActivation&) = delete;
  ~WindowActivation();

  using Deadline = std::chrono::steady_clock::time_point;

  // Raises the window and makes it the active one; an activation still waiting gives way. The
  // server's answers are waited for until the deadline: by default the bound, from now.
  void Activate(QWidget& window);
  void Activate(QWidget& window, Deadline deadline);

 private:
  struct Opening;  // a connection of its own, opened on a thread

  void Activate(QWidget& window, Deadline deadline, bool mayWait);
  void Wait(QWidget& window);
  void StopWaiting();
  void Look();

  // The X server's present time, once every request that Qt has sent before has been served;
  // none where it does not come before the deadline.
  std::optional<std::uint32_t> PresentTime(Deadline deadline);
  // Whether the connection of its own is open, opened again where it was lost.
  bool Open(Deadline deadline);
  void StartOpening();
  void Close();
  void MakeClock();
  bool ManagerActivates(Deadline deadline);
  void AskManager();
  // Whether the window manager's list of hints, where asked, was answered before the deadline.
  bool ManagerAnswered(Deadline deadline);
  // What the connection of its own has brought meanwhile.
  void Read();
  void Noticed(const xcb_property_notify_event_t& notice);

  xcb_connection_t* program_ = nullptr;  // Qt's
  std::string display_;
  int screen_ = 0;
  std::shared_ptr<Opening> opening_;
  std::unique_ptr<OwnedThread> opener_;
  QTimer opened_;  // looks whether the thread has opened it, to take it before it is needed
  xcb_connection_t* own_ = nullptr;
  std::unique_ptr<QSocketNotifier> reading_;
  std::uint32_t root_ = 0;
  std::uint32_t clock_ = 0;  // the window whose property changes tell the time
  std::uint32_t timeProperty_ = 0;
  std::uint32_t activeWindow_ = 0;
  std::uint32_t supported_ = 0;  // the window manager's list of hints
  std::optional<unsigned int> asking_;  // the question for that list, not answered yet
  bool managerActivates_ = false;
  // The window to activate once the server answers again, and the question on Qt's connection
  // whose answer tells.
  QPointer<QWidget> waiting_;
  std::optional<unsigned int> awake_;
  QTimer looking_;
};

}  // namespace platform
