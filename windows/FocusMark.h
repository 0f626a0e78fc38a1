#pragma once
// The keyboard focus on the controls the program draws itself (panels used as buttons, labels
// used as links, grid rows, page tabs): a dotted rectangle, as the desktop's own controls
// mark theirs, and the keys that click a focused control or open its menu.
#include <QColor>
#include <QRect>

class QKeyEvent;
class QLabel;
class QPainter;

namespace windows {

void DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& color);
// On the label, by its own paint event, in its text colour: around its text (a link), or
// around all of it inside its frame (a button, a picture, no text).
void DrawLabelFocusMark(QLabel& label, bool aroundText);
// Enter (either one) or Space, without Ctrl or Alt: what clicks a focused control.
bool IsActivationKey(const QKeyEvent& event);
// The menu key, or Shift+F10: what opens a focused control's menu.
bool IsMenuKey(const QKeyEvent& event);

}  // namespace windows
