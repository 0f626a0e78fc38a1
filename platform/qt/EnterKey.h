#pragma once
// Enter and Return do the same in the program's windows on every desktop. Qt's GNOME platform
// theme, which Qt takes on GNOME, Xfce, MATE, Cinnamon, Unity and LXDE (XDG_CURRENT_DESKTOP) and
// with QT_QPA_PLATFORMTHEME=gnome, counts Return and Enter among the keys that press a control, as
// GTK does (its ButtonPressKeys hint; Qt's other themes count Space and Select only). Qt 6.4 then
// lets a focused button, check box or radio button take Return as a click, a combo box without
// an edit field open its list, and a group box take it whether it has a check box or not, also as
// the key comes up from a line edit inside it; under the other themes they all leave it.
//
// Here a focused button (but a check box or radio button) does what a click does, once, on every
// desktop: in a window that is no dialog, and in a dialog without a default button. A push button
// that is, or with the focus becomes, a dialog's default presses itself, as Qt has it. Every
// other control named above leaves the key, as under Qt's other themes: in a dialog it goes on
// to the dialog, which presses its default button whatever has the focus; in another window it
// does nothing. The rest of the theme (button order, icons, fonts) stays the desktop's.
#include <QObject>

namespace platform {

class EnterKey final : public QObject {
 public:
  // Watches the application's key events: make it once the application object exists.
  EnterKey();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
