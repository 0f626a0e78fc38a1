#pragma once
// Shows a window that the program brings up by itself (what a check found, a transfer that
// ended), not at the user's request of that moment. It must not take the keyboard from another
// program, whose next keys (a space, Enter) would answer it unread: where no window of the
// program's is the active one it shows on top without being activated, and the window manager
// is told so (the user time 0 of an unactivated show), until the user comes to it. Where a
// window of the program's is active, it takes the focus as a window the user opens does.
class QWidget;

namespace platform {

void ShowUnasked(QWidget& window);

}  // namespace platform
