#pragma once
// The settings dialog's hot-key control: it shows a hot-key setting (a Windows virtual-key
// code with modifier bits, platform/qt/VirtualKeys.h) and takes a new one from the next key
// pressed in it with Ctrl or Alt, or from a function key alone (platform::IsDesktopHotKeyCode):
// any other key is every program's typing and leaves the control as it was (Tab still moves
// the focus; Enter and Escape alone are left to the dialog, and Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+PageUp and Ctrl+PageDown to the page control, as from every other field). Backspace or
// Delete alone clears it. A code that was not edited comes back unchanged, even for a key the
// keyboard table cannot show.
#include <QLineEdit>

class THotKeyEdit : public QLineEdit {
 public:
  explicit THotKeyEdit(QWidget* parent = nullptr);

  int HotKeyCode() const noexcept { return code_; }
  void SetHotKeyCode(int code);

  // "Ctrl+Shift+F12", "なし" for 0.
  static QString TextOfCode(int code);
  // The setting for a key press: the Qt key, its modifiers (Qt::KeyboardModifiers) and
  // whether it came from the number pad; 0 for a key the table does not know.
  static int CodeOfKeyPress(int qtKey, int modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int code_ = 0;
};
