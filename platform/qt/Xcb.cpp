#include "platform/qt/Xcb.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

// Qt keeps the display's name and screen only in its Xlib display; Xlib's macros stay in this file.
#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {
namespace {

Display* QtXlibDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

// The atoms of Qt's connection asked so far: a child of the application, which goes with its
// connection.
class QtAtoms : public QObject {
 public:
  using QObject::QObject;

  struct Atom {
    xcb_atom_t atom = XCB_ATOM_NONE;
    std::optional<unsigned int> asking;  // the question, not answered yet
  };
  std::map<std::string, Atom, std::less<>> byName;
};

QtAtoms* TheQtAtoms() {
  static QPointer<QtAtoms> atoms;
  if (!atoms && QCoreApplication::instance()) atoms = new QtAtoms(QCoreApplication::instance());
  return atoms;
}

}  // namespace

std::string QtDisplayName() {
  Display* display = QtXlibDisplay();
  return display ? XDisplayString(display) : std::string();
}

int QtScreenNumber() {
  Display* display = QtXlibDisplay();
  return display ? XDefaultScreen(display) : 0;
}

const xcb_screen_t* XcbScreen(xcb_connection_t* connection, int number) {
  if (!connection || number < 0) return nullptr;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; screens.rem > 0 && number > 0; --number) xcb_screen_next(&screens);
  return screens.rem > 0 ? screens.data : nullptr;
}

bool ListsHint(const xcb_get_property_reply_t* list, xcb_atom_t hint) {
  if (!list || list->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list));
  const auto* end = atoms + xcb_get_property_value_length(list) / 4;
  return std::find(atoms, end, hint) != end;
}

XcbReply<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline,
                                        const std::function<bool(const xcb_generic_event_t&)>& wanted) {
  using std::chrono::milliseconds;
  while (xcb_connection_has_error(connection) == 0) {
    // What xcb has read already, then what waits on the socket.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
      if (wanted(*event)) return event;
    }
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero()) break;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    if (::poll(&socket, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
  }
  return nullptr;
}

xcb_atom_t QtAtom(std::string_view name, std::chrono::steady_clock::time_point deadline) {
  xcb_connection_t* connection = QtXcbConnection();
  QtAtoms* atoms = connection ? TheQtAtoms() : nullptr;
  if (!atoms) return XCB_ATOM_NONE;
  auto found = atoms->byName.find(name);
  if (found == atoms->byName.end()) found = atoms->byName.emplace(name, QtAtoms::Atom{}).first;
  QtAtoms::Atom& atom = found->second;
  if (atom.atom != XCB_ATOM_NONE) return atom.atom;
  if (!atom.asking) {
    atom.asking = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()).sequence;
  }
  void* reply = nullptr;
  if (!AnsweredBefore(connection, *atom.asking, deadline, &reply)) return XCB_ATOM_NONE;
  atom.asking.reset();  // a request that failed is asked again at the next look
  const XcbReply<xcb_intern_atom_reply_t> interned(static_cast<xcb_intern_atom_reply_t*>(reply));
  if (interned) atom.atom = interned->atom;
  return atom.atom;
}

bool AnsweredBefore(xcb_connection_t* connection, unsigned int sequence,
                    std::chrono::steady_clock::time_point deadline, void** reply) {
  using std::chrono::milliseconds;
  // Where a thread of Qt's reads the connection, a reply it has taken off the socket leaves no
  // trace there: the socket is watched for a moment only, then xcb's queue looked at again.
  constexpr milliseconds kLook(1);
  *reply = nullptr;
  xcb_flush(connection);
  while (true) {
    xcb_generic_error_t* error = nullptr;
    const bool answered = xcb_poll_for_reply(connection, sequence, reply, &error) != 0;
    std::free(error);
    if (answered) return true;
    if (xcb_connection_has_error(connection) != 0) return true;
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero()) return false;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    if (::poll(&socket, 1, static_cast<int>(std::min(left, kLook).count())) < 0 && errno != EINTR) return false;
  }
}

}  // namespace platform
