#pragma once
// Shows a window that the program brings up by itself (what a check found, a transfer that
// ended), not at the user's request of that moment. It never takes the keyboard from where the
// user is typing, in another program or in a window of the program's own (a message being
// written), whose next keys (a letter, a space, Enter) would go into it or answer it unread: it
// shows on top without being activated, and the window manager is told so (the user time 0 of an
// unactivated show, also for a window shown before), which openbox and xfwm4 heed for a dialog of
// the active program's too. It waits there until the user comes to it (a click, the window
// manager's keys), and then has the focus as any window has. The window must not be modal: Qt
// activates a modal window as it shows it.
class QWidget;

namespace platform {

void ShowUnasked(QWidget& window);

}  // namespace platform
