/*
 * Draws a dotted one-pixel focus rectangle, either on a given painter or on a label around its
 * text or its contents, and sorts key events into those that click a control and those that open
 * its menu.
 */
#include "windows/FocusMark.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace windows {

void DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& color) {
  // Below 3 pixels either way there is no room for a dotted outline, so nothing is drawn.
  if (rect.width() < 3 || rect.height() < 3) return;
  painter.save();
  QPen pen(color, 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen's rectangle covers width+1 by height+1 pixels, so the right and bottom edges
  // are pulled in by one to stay inside rect.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

void DrawLabelFocusMark(QLabel& label, bool aroundText) {
  const QRect inside = label.contentsRect();
  QRect mark = inside.adjusted(1, 1, -1, -1);
  if (aroundText && !label.text().isEmpty()) {
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    // The text's box, laid out with the label's own alignment and wrapping, grown by 2 pixels
    // sideways and 1 up and down, then clipped to the contents.
    mark = label.fontMetrics().boundingRect(inside, flags, label.text()).adjusted(-2, -1, 2, 1) & inside;
  }
  QPainter painter(&label);
  DrawFocusMark(painter, mark, label.palette().color(label.foregroundRole()));
}

bool IsActivationKey(const QKeyEvent& event) {
  // The keypad flag is dropped so the keypad's Enter counts; Shift is allowed.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const int key = event.key();
  return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
         !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool IsMenuKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // Modifiers must match exactly, so Ctrl+Menu or Ctrl+Shift+F10 do not count.
  return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

}  // namespace windows
