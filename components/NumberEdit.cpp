/*
 * Keeps an int beside the line edit's text. Enter and losing focus turn the text into the value,
 * and gaining focus turns the value back into text. Key presses are filtered before QLineEdit sees
 * them.
 */
#include "components/NumberEdit.h"

#include "platform/WholeNumber.h"

#include <QKeyEvent>

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  SetValue(0);
}

void TNumberEdit::SetValue(int value) {
  value_ = value;
  setText(QString::number(value));
}

std::string TNumberEdit::GetText() const { return text().toStdString(); }

void TNumberEdit::SetText(const std::string& text) {
  setText(QString::fromStdString(text));
  TakeValueFromText();
}

void TNumberEdit::TakeValueFromText() {
  // Text that ParseWholeNumber does not accept becomes 0, and SetValue then replaces the text with
  // the value's own form.
  SetValue(platform::ParseWholeNumber(text().toStdString()).value_or(0));
}

void TNumberEdit::keyPressEvent(QKeyEvent* event) {
  // Enter is not swallowed: once the value is taken, the event still goes on to QLineEdit.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) TakeValueFromText();
  // Printable ASCII other than the digits is dropped; control characters (backspace),
  // the blank and anything beyond ASCII pass.
  const QString typed = event->text();
  if (typed.size() == 1 && event->key() != Qt::Key_Delete) {  // X11 gives Delete the text 127
    const char16_t c = typed.front().unicode();
    if (c >= 33 && c <= 127 && !(c >= '0' && c <= '9')) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusInEvent(QFocusEvent* event) {
  setText(QString::number(value_));
  QLineEdit::focusInEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event) {
  TakeValueFromText();
  QLineEdit::focusOutEvent(event);
}
