#pragma once
// Enter and Return do the same in the program's windows on every desktop. Qt's GNOME platform
// theme, which Qt takes on GNOME, Xfce, MATE, Cinnamon, Unity and LXDE (XDG_CURRENT_DESKTOP) and
// with QT_QPA_PLATFORMTHEME=gnome, counts Return and Enter among the keys that press a control, as
// GTK does (its ButtonPressKeys hint; Qt's other themes count Space and Select only). Qt 6.4 then
// lets a focused button, check box or radio button take Return as a click, a combo box without
// an edit field open its list, and a group box take it whether it has a check box or not, also as
// the key comes up from a line edit inside it; under the other themes they all leave it.
//
// Here a focused button (but a check box or radio button) does what a click does on every
// desktop, in every window: in a dialog too, where a tool button (the file dialog's) is clicked
// and the default button is not. A push button that is, or with the focus becomes, a dialog's
// default presses itself, as Qt has it. Every other control named above leaves the key, as under
// Qt's other themes: in a dialog it goes on to the dialog, which presses its default button; in
// another window it does nothing. The rest of the theme (button order, icons, fonts) stays the
// desktop's.
//
// One press of the key does one thing, however long the key is held: what the press raised (a
// question, a box, a file dialog, the reply's body) waits for the user. The key's repeats do
// nothing until it has been let go, but where its press went into a text body that the user types
// in: there they type new lines, as ever, while the body keeps the focus. (They come marked as
// repeats, and only to where the press went: HeldKeys.h, whose filter runs before this one.)
#include <QObject>

class QKeyEvent;
class QWindow;

namespace platform {

class EnterKey final : public QObject {
 public:
  // Watches the application's key events: make it once the application object exists, before
  // HeldKeys.
  EnterKey();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether the key event is a repeat to drop, as the window gets it from the window system.
  static bool DroppedRepeat(const QWindow& window, const QKeyEvent& key);
};

}  // namespace platform
