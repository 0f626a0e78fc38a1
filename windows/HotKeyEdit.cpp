#include "windows/HotKeyEdit.h"

#include "platform/qt/VirtualKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// With Shift held, Qt reports the shifted symbol of a key; the setting keeps the key itself
// (US layout, as the virtual-key table has it).
struct ShiftedKey {
  int symbol;
  int key;
};
constexpr ShiftedKey kShiftedKeys[] = {
    {Qt::Key_Exclam, Qt::Key_1},          {Qt::Key_At, Qt::Key_2},
    {Qt::Key_NumberSign, Qt::Key_3},      {Qt::Key_Dollar, Qt::Key_4},
    {Qt::Key_Percent, Qt::Key_5},         {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},       {Qt::Key_Asterisk, Qt::Key_8},
    {Qt::Key_ParenLeft, Qt::Key_9},       {Qt::Key_ParenRight, Qt::Key_0},
    {Qt::Key_Underscore, Qt::Key_Minus},  {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft}, {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_Bar, Qt::Key_Backslash},     {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe}, {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period},    {Qt::Key_Question, Qt::Key_Slash},
    {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft}
};

// The keys that the dialog's other fields leave to the page control: it turns the page at
// Ctrl+Tab and Ctrl+Shift+Tab (Shift+Tab comes as Backtab from X); Ctrl+PageUp and
// Ctrl+PageDown it leaves alone in Qt 6.4.
bool IsPageKey(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    return held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier);
  }
  return (key == Qt::Key_PageUp || key == Qt::Key_PageDown) && held == Qt::ControlModifier;
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

}  // namespace

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);  // the text only shows the key; keys are taken below
  setText(TextOfCode(0));
}

void THotKeyEdit::SetHotKeyCode(int code) {
  code_ = code;
  setText(TextOfCode(code));
}

QString THotKeyEdit::TextOfCode(int code) {
  if (code == 0) return QStringLiteral("なし");
  const platform::HotKeyCode key = platform::DecodeHotKeyCode(code);
  int combination = 0;
  if (key.shift) combination |= Qt::SHIFT;
  if (key.alt) combination |= Qt::ALT;
  if (key.ctrl) combination |= Qt::CTRL;
  bool keypad = false;
  const int qtKey = platform::QtKeyOfVirtualKey(key.virtualKey, &keypad);
  if (key.virtualKey != 0 && qtKey == 0) {
    // A key of the setting that this keyboard table has no name for: its code.
    QString modifiers = QKeySequence(combination).toString(QKeySequence::NativeText);
    return modifiers + QStringLiteral("0x%1").arg(key.virtualKey, 2, 16, QLatin1Char('0'));
  }
  if (keypad) combination |= Qt::KeypadModifier;
  return QKeySequence(combination | qtKey).toString(QKeySequence::NativeText);
}

int THotKeyEdit::CodeOfKeyPress(int qtKey, int modifiers) {
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  platform::HotKeyCode key;
  key.shift = (modifiers & Qt::ShiftModifier) != 0;
  key.alt = (modifiers & Qt::AltModifier) != 0;
  key.ctrl = (modifiers & Qt::ControlModifier) != 0;
  key.virtualKey = platform::VirtualKeyOfQtKey(qtKey, keypad);
  if (key.virtualKey == 0 && key.shift) {
    for (const ShiftedKey& shifted : kShiftedKeys) {
      if (shifted.symbol == qtKey) key.virtualKey = platform::VirtualKeyOfQtKey(shifted.key, false);
    }
  }
  if (key.virtualKey == 0) return 0;
  return platform::EncodeHotKeyCode(key);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const int modifiers = static_cast<int>(event->modifiers());
  const bool alone = (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
  // Enter and Escape alone are the dialog's (OK and Cancel) and the page keys the page
  // control's, as in every other field; as the hot key, Ctrl+Tab would be taken from every
  // browser, whose next-tab key it is.
  if ((alone && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) ||
      IsPageKey(key, event->modifiers())) {
    event->ignore();
    return;
  }
  event->accept();
  if (IsModifierKey(key) || key == 0 || key == Qt::Key_unknown) return;
  if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && alone) {
    SetHotKeyCode(0);
    return;
  }
  // Taken from the whole desktop, a plain key or an arrow would be lost to every program.
  const int code = CodeOfKeyPress(key, modifiers);
  if (platform::IsDesktopHotKeyCode(code)) SetHotKeyCode(code);
}
