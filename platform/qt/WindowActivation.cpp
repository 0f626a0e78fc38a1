#include "platform/qt/WindowActivation.h"

#include "platform/qt/Xcb.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// The source indication of an application's request (EWMH).
constexpr std::uint32_t kFromApplication = 1;
// The clock's change is refused once, and tried again on a new clock.
constexpr int kTries = 2;

const xcb_property_notify_event_t* PropertyNotice(const xcb_generic_event_t& event) {
  return (event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY
             ? reinterpret_cast<const xcb_property_notify_event_t*>(&event)
             : nullptr;
}

}  // namespace

struct WindowActivation::Opening : OwnedThread::Shared {
  // What the activation needs of the connection and does not change on it.
  struct Opened {
    xcb_connection_t* connection = nullptr;  // none where it did not open
    xcb_window_t root = XCB_NONE;
    xcb_atom_t timeProperty = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
  };

  // Waits for the server without bound: on the thread.
  static Opened Open(const std::string& display, int screenNumber) {
    Opened opened{xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr)};
    const xcb_screen_t* screen =
        xcb_connection_has_error(opened.connection) == 0 ? XcbScreen(opened.connection, screenNumber) : nullptr;
    if (screen) {
      opened.root = screen->root;
      opened.timeProperty = InternAtom(opened.connection, "_JUBO_ALERT_TIME");
      opened.activeWindow = InternAtom(opened.connection, "_NET_ACTIVE_WINDOW");
      opened.supported = InternAtom(opened.connection, "_NET_SUPPORTED");
    }
    if (opened.supported == XCB_ATOM_NONE) {
      xcb_disconnect(opened.connection);
      return {};
    }
    return opened;
  }

  std::mutex mutex;
  bool abandoned = false;  // the activation has gone: the thread closes what it opens
  Opened opened;           // once the thread has finished
};

WindowActivation::WindowActivation() {
  program_ = QtXcbConnection();
  if (!program_) return;
  // Often enough that the window comes soon after the server is free again.
  looking_.setInterval(std::chrono::milliseconds(20));
  QObject::connect(&looking_, &QTimer::timeout, &looking_, [this] { Look(); });
  opened_.setInterval(std::chrono::milliseconds(10));
  QObject::connect(&opened_, &QTimer::timeout, &opened_, [this] {
    if (opening_ && !opening_->finished.IsSet()) return;
    opened_.stop();
    if (opening_) Open(Deadline{});
  });
  // Qt's display and screen, also where the program was started with -display and no DISPLAY.
  display_ = QtDisplayName();
  screen_ = QtScreenNumber();
  StartOpening();
}

WindowActivation::~WindowActivation() {
  opened_.stop();
  StopWaiting();
  Close();
  if (!opening_) return;
  {
    const std::lock_guard lock(opening_->mutex);
    opening_->abandoned = true;
    if (opening_->opened.connection) xcb_disconnect(opening_->opened.connection);
  }
  opener_->Join(std::chrono::milliseconds{0});  // one still opening is left to end on its own
}

void WindowActivation::StartOpening() {
  auto opening = std::make_shared<Opening>();
  try {
    opener_ = std::make_unique<OwnedThread>(
        "x-connection", opening, [opening, display = display_, screen = screen_] {
          Opening::Opened opened = Opening::Open(display, screen);
          const std::lock_guard lock(opening->mutex);
          if (opening->abandoned) {
            xcb_disconnect(opened.connection);
            return;
          }
          opening->opened = opened;
        });
    opening_ = std::move(opening);
    opened_.start();
  } catch (const std::system_error&) {
    // No thread to be had: Qt's activation until a later activation starts one.
  }
}

bool WindowActivation::Open(Deadline deadline) {
  if (own_) {
    Read();  // a connection closed from outside shows here
    if (xcb_connection_has_error(own_) == 0) return true;
    Close();
  }
  if (!opening_) StartOpening();
  if (!opening_) return false;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (!opener_->Join(std::max(left, std::chrono::milliseconds::zero()))) return false;  // taken by a later one
  Opening::Opened opened;
  {
    const std::lock_guard lock(opening_->mutex);
    opened = std::exchange(opening_->opened, {});
  }
  opener_.reset();
  opening_.reset();
  if (!opened.connection) return false;  // a later activation tries again
  own_ = opened.connection;
  root_ = opened.root;
  timeProperty_ = opened.timeProperty;
  activeWindow_ = opened.activeWindow;
  supported_ = opened.supported;
  MakeClock();
  // The window manager changes its list of hints on the root.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(own_, root_, XCB_CW_EVENT_MASK, &events);
  AskManager();
  reading_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(own_), QSocketNotifier::Read);
  QObject::connect(reading_.get(), &QSocketNotifier::activated, reading_.get(), [this] { Read(); });
  return true;
}

void WindowActivation::Close() {
  reading_.reset();
  if (own_) xcb_disconnect(own_);
  own_ = nullptr;
  clock_ = XCB_NONE;
  asking_.reset();
  managerActivates_ = false;
}

void WindowActivation::MakeClock() {
  // One that the server still has goes: the change was refused for another reason.
  if (clock_ != XCB_NONE) xcb_destroy_window(own_, clock_);
  clock_ = xcb_generate_id(own_);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(own_, XCB_COPY_FROM_PARENT, clock_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
}

void WindowActivation::Read() {
  if (!own_) return;
  ManagerAnswered(Deadline{});
  while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(own_)}) {
    if (const xcb_property_notify_event_t* notice = PropertyNotice(*event)) Noticed(*notice);
  }
  // A closed socket stays readable; the next activation opens a new connection.
  if (xcb_connection_has_error(own_) != 0 && reading_) reading_->setEnabled(false);
}

void WindowActivation::Noticed(const xcb_property_notify_event_t& notice) {
  if (notice.window == root_ && notice.atom == supported_) AskManager();
}

void WindowActivation::AskManager() {
  // An answer still to come is of the list before the change.
  if (asking_) xcb_discard_reply(own_, *asking_);
  asking_ = AskManagerSupport(own_, root_, supported_).sequence;
  xcb_flush(own_);
}

bool WindowActivation::ManagerAnswered(Deadline deadline) {
  if (!asking_) return true;
  void* reply = nullptr;
  if (!AnsweredBefore(own_, *asking_, deadline, &reply)) return false;
  const XcbReply<xcb_get_property_reply_t> list(static_cast<xcb_get_property_reply_t*>(reply));
  asking_.reset();
  managerActivates_ = ListsHint(list.get(), activeWindow_);
  return true;
}

void WindowActivation::Activate(QWidget& window) { Activate(window, AnswerDeadline()); }

void WindowActivation::Activate(QWidget& window, Deadline deadline) {
  StopWaiting();
  Activate(window, deadline, true);
}

void WindowActivation::Activate(QWidget& window, Deadline deadline, bool mayWait) {
  window.raise();
  const std::optional<std::uint32_t> now = program_ ? PresentTime(deadline) : std::nullopt;
  if (!now && program_ && std::chrono::steady_clock::now() >= deadline) {
    // The server has not answered (another client holds it): Qt's activation would wait for it
    // (it makes sure the server has served it). Once the server answers again, the window is
    // activated as it would have been; if it does not answer then either, it is left as it is.
    if (mayWait) Wait(window);
    return;
  }
  if (!now) {
    window.activateWindow();
    return;
  }
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(window.winId());
  request.type = activeWindow_;
  request.data.data32[0] = kFromApplication;
  request.data.data32[1] = *now;
  request.data.data32[2] = XCB_NONE;  // no window of the program's is active
  // On Qt's connection, after the raise.
  xcb_send_event(program_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_set_input_focus(program_, XCB_INPUT_FOCUS_PARENT, request.window, *now);
  xcb_flush(program_);
}

void WindowActivation::Wait(QWidget& window) {
  waiting_ = &window;
  awake_ = xcb_get_input_focus(program_).sequence;
  xcb_flush(program_);
  looking_.start();
}

void WindowActivation::StopWaiting() {
  looking_.stop();
  waiting_ = nullptr;
  if (awake_) xcb_discard_reply(program_, *awake_);
  awake_.reset();
}

void WindowActivation::Look() {
  void* reply = nullptr;
  if (!awake_ || !AnsweredBefore(program_, *awake_, Deadline{}, &reply)) return;
  std::free(reply);
  awake_.reset();
  const QPointer<QWidget> window = waiting_;
  StopWaiting();
  // Not a window that went meanwhile.
  if (window && window->isVisible()) Activate(*window, AnswerDeadline(), false);
}

std::optional<std::uint32_t> WindowActivation::PresentTime(Deadline deadline) {
  if (!Open(deadline) || !ManagerActivates(deadline)) return std::nullopt;
  // Once Qt's requests are served (the window that went is unmapped, and the server has taken
  // the focus from it), a property change of now carries a time no earlier than that.
  if (!ReplyBefore<xcb_get_input_focus_reply_t>(program_, xcb_get_input_focus(program_), deadline)) {
    return std::nullopt;
  }
  for (int tried = 0; tried < kTries; ++tried) {
    const xcb_void_cookie_t change =
        xcb_change_property(own_, XCB_PROP_MODE_APPEND, clock_, timeProperty_, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(own_);
    // The change's own answer, the clock's notice or the error: not one left from a change that
    // came late, nor a notice of the root's.
    const XcbReply<xcb_generic_event_t> answer = NextEvent(own_, deadline, [&](const xcb_generic_event_t& event) {
      const bool ofTheChange = event.sequence == static_cast<std::uint16_t>(change.sequence);
      if (ofTheChange && event.response_type == 0) return true;
      const xcb_property_notify_event_t* notice = PropertyNotice(event);
      if (!notice) return false;
      if (ofTheChange && notice->window == clock_) return true;
      Noticed(*notice);
      return false;
    });
    if (!answer) return std::nullopt;
    if (answer->response_type != 0) return reinterpret_cast<const xcb_property_notify_event_t*>(answer.get())->time;
    MakeClock();
  }
  return std::nullopt;
}

// Whether a window manager runs that takes activation requests.
bool WindowActivation::ManagerActivates(Deadline deadline) { return ManagerAnswered(deadline) && managerActivates_; }

}  // namespace platform
