#pragma once
// Enter and Return in a dialog press its default button on every desktop, whichever control has
// the focus, but for one that takes Enter itself (a multi-line text editor, a push button, which
// while it has the focus is the dialog's default). Qt's GNOME platform theme, which Qt takes on
// GNOME, Xfce, MATE, Cinnamon, Unity and LXDE (XDG_CURRENT_DESKTOP) and with
// QT_QPA_PLATFORMTHEME=gnome, counts Return and Enter among the keys that press a control, as GTK
// does (its ButtonPressKeys hint; Qt's other themes count Space and Select only). Qt 6.4 then lets
// a focused check box, radio button or tool button take Return as a click and a combo box
// without an edit field open its list, and a group box takes it whether it has a check box or
// not, also as the key comes up from a line edit inside it: the dialog never heard of it and
// stayed. In a dialog with a default button such a key now goes on to the dialog, as under Qt's
// other themes. Windows that are no such dialog keep the theme's way, and so does the rest of
// the theme (button order, icons, fonts).
#include <QObject>

namespace platform {

class DialogEnterKey final : public QObject {
 public:
  // Watches the application's key presses: make it once the application object exists.
  DialogEnterKey();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
