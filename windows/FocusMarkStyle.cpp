#include "windows/FocusMarkStyle.h"

#include "windows/FocusMark.h"

#include <QPainter>
#include <QStyleOption>

namespace windows {

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
  // Inside the button's frame, around its caption, in the caption's colour.
  const QRect inside = subElementRect(SE_PushButtonContents, option, widget);
  DrawFocusMark(*painter, inside, option->palette.color(QPalette::ButtonText));
}

}  // namespace windows
