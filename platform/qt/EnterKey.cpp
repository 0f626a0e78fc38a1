#include "platform/qt/EnterKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWindow>

namespace platform {
namespace {

// Whether the widget takes Enter only where the platform theme counts it among the keys that
// press a control (Qt 6.4's buttons, combo boxes and group boxes ask it): every button but a push
// button that is, or with the focus becomes, the dialog's default; a combo box without an edit
// field; and every group box, with a check box or without, also for the key that a field inside
// it left (a line edit's Return).
bool PressedByTheTheme(const QObject& widget) {
  if (const auto* push = qobject_cast<const QPushButton*>(&widget)) return !push->autoDefault() && !push->isDefault();
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return !combo->isEditable();
  return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QGroupBox*>(&widget);
}

// A button that a click presses (a check box or a radio button it ticks) and that Enter presses
// as a click would, in a dialog too (its default button is a push button, which Qt presses): with
// Shift or alone, as the program's link panels take it.
QAbstractButton* PressedByEnter(QWidget& widget, const QKeyEvent& key) {
  if (qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget)) return nullptr;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return nullptr;
  return qobject_cast<QAbstractButton*>(&widget);
}

// Whether the key goes into a text body where the user types: a new line.
bool TypesLines(const QObject* focus) {
  if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
  if (const auto* text = qobject_cast<const QPlainTextEdit*>(focus)) return !text->isReadOnly();
  return false;
}

}  // namespace

EnterKey::EnterKey() { QCoreApplication::instance()->installEventFilter(this); }

bool EnterKey::DroppedRepeat(const QWindow& window, const QKeyEvent& key) {
  // Repeats come marked, and only to where their press went (HeldKeys): in a text body they type
  // new lines.
  return key.type() == QEvent::KeyPress && key.isAutoRepeat() && !TypesLines(window.focusObject());
}

bool EnterKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  // The window gets the key first, as the window system hands it; then the widget with the focus.
  if (watched->isWindowType()) {
    if (!DroppedRepeat(static_cast<const QWindow&>(*watched), key)) return false;
    event->accept();
    return true;
  }
  if (!PressedByTheTheme(*watched)) return false;
  auto& widget = static_cast<QWidget&>(*watched);  // only widgets are pressed by the theme
  if (event->type() == QEvent::KeyPress) {
    if (QAbstractButton* button = PressedByEnter(widget, key)) {
      // On the press, as a dialog's push button and the link panels take Enter.
      if (!key.isAutoRepeat()) button->click();
      event->accept();
      return true;
    }
  }
  // Left as under Qt's other themes: filtered but not accepted, the key goes on to the widget's
  // parents, up to a dialog, as a key that the widget leaves does. The release goes there too,
  // so the theme's button never sees the press end.
  event->ignore();
  return true;
}

}  // namespace platform
