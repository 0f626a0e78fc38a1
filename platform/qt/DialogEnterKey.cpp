#include "platform/qt/DialogEnterKey.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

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

// Whether the dialog has a button that Enter presses, as QDialog looks for it.
bool HasDefaultButton(const QDialog& dialog) {
  const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [&dialog](const QPushButton* button) {
    return button->isDefault() && button->isVisible() && button->window() == &dialog;
  });
}

}  // namespace

DialogEnterKey::DialogEnterKey() { QCoreApplication::instance()->installEventFilter(this); }

bool DialogEnterKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !PressedByTheTheme(*watched)) return false;
  const auto* dialog = qobject_cast<const QDialog*>(static_cast<const QWidget*>(watched)->window());
  if (!dialog || !HasDefaultButton(*dialog)) return false;
  // Filtered but not accepted: the application hands the key on to the widget's parents, up to
  // the dialog, as it does a key that the widget leaves.
  event->ignore();
  return true;
}

}  // namespace platform
