#include "platform/qt/EnterKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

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

// Whether the widget's window is a dialog with a button that Enter presses, as QDialog looks
// for it.
bool InDialogWithDefaultButton(const QWidget& widget) {
  const auto* dialog = qobject_cast<const QDialog*>(widget.window());
  if (!dialog) return false;
  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [dialog](const QPushButton* button) {
    return button->isDefault() && button->isVisible() && button->window() == dialog;
  });
}

// A button that a click presses (a check box or a radio button it ticks) and that Enter presses
// where no dialog's default button takes the key: with Shift or alone, as the program's link
// panels take it.
QAbstractButton* PressedByEnter(QWidget& widget, const QKeyEvent& key) {
  if (qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget)) return nullptr;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return nullptr;
  if (InDialogWithDefaultButton(widget)) return nullptr;
  return qobject_cast<QAbstractButton*>(&widget);
}

}  // namespace

EnterKey::EnterKey() { QCoreApplication::instance()->installEventFilter(this); }

bool EnterKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !PressedByTheTheme(*watched)) return false;
  auto& widget = static_cast<QWidget&>(*watched);  // only widgets are pressed by the theme
  if (event->type() == QEvent::KeyPress) {
    if (QAbstractButton* button = PressedByEnter(widget, key)) {
      // On the press, as a dialog's push button and the link panels take Enter; held down, the
      // key presses it once.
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
