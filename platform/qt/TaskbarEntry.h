#pragma once
// A tool window of the tray program has no entry in the taskbar and no place in the window
// switcher, as tool windows have none on the program's first platform: on X11 the window
// asks for it through its _NET_WM_STATE.
//
// It waits for the X server's answers without bound (the states' atoms and the window's states):
// it runs as the window shows, and Qt's own show of the window waits for the server without bound
// right after (it reads the window's states, and waits until the server has mapped the window). A
// bound here would shorten no wait, and a window shown without these states would stand in the
// taskbar.
class QWidget;

namespace platform {

// Marks the top-level window's native window to skip the taskbar and the pager. Called when
// the window is about to be mapped (from its show event); nothing on a platform other than xcb.
void KeepOffTaskbar(QWidget& window);

}  // namespace platform
