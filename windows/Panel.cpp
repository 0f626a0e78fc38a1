/*
 * TPanel is a QLabel used as a coloured panel, a link or a button. Colours go into its palette,
 * and each font setter copies the current font, changes one property and sets it back. Mouse, key,
 * enter, leave and resize events call optional handlers through platform::RunHandler. A click
 * comes either from a left-button release inside the panel or from an activation key when the
 * panel is key-activated; both go through Click. PlainToolTip wraps any hint so Qt shows it
 * literally.
 */
#include "windows/Panel.h"

#include "platform/ExceptionDisplay.h"
#include "windows/FocusMark.h"

#include <QKeyEvent>
#include <QMouseEvent>

TPanel::TPanel(QWidget* parent, const QString& caption) : QLabel(parent) {
  // Plain text format, so a caption with markup-like characters is shown as typed.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
  setText(caption);
  SetColor(Qt::white);
  SetFontColor(Qt::black);
}

void TPanel::SetColor(const QColor& color) {
  color_ = color;
  QPalette colors = palette();
  colors.setColor(QPalette::Window, color);
  setPalette(colors);
  // Without auto fill a QLabel does not paint its Window colour, so the background colour would
  // not appear.
  setAutoFillBackground(true);
}

void TPanel::SetFontColor(const QColor& color) {
  fontColor_ = color;
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, color);
  setPalette(colors);
}

void TPanel::SetPixelSize(int pixels) {
  QFont face = font();
  face.setPixelSize(pixels);
  setFont(face);
}

void TPanel::SetBold(bool bold) {
  QFont face = font();
  face.setBold(bold);
  setFont(face);
}

void TPanel::SetUnderline(bool underline) {
  QFont face = font();
  face.setUnderline(underline);
  setFont(face);
}

void TPanel::SetBevel(Bevel bevel) {
  bevel_ = bevel;
  switch (bevel) {
    case Bevel::None: setFrameStyle(QFrame::NoFrame); break;
    case Bevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case Bevel::Lowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
  }
  // A raised or lowered bevel is drawn 2 pixels wide; Bevel::None draws no line at all.
  setLineWidth(bevel == Bevel::None ? 0 : 2);
}

void TPanel::SetHint(const QString& hint) {
  hint_ = hint;
  setToolTip(PlainToolTip(hint));
}

void TPanel::Click() {
  if (onClick_) platform::RunHandler([this] { onClick_(); });
}

// TabFocus only: Tab reaches the panel, but a mouse click never gives it the focus.
void TPanel::SetKeyActivated(bool activated) { setFocusPolicy(activated ? Qt::TabFocus : Qt::NoFocus); }

void TPanel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  // A button's mark lies inside its bevel; a link's around its text.
  if (hasFocus()) windows::DrawLabelFocusMark(*this, bevel_ == Bevel::None);
}

void TPanel::keyPressEvent(QKeyEvent* event) {
  if (focusPolicy() != Qt::NoFocus && windows::IsActivationKey(*event)) {
    // Auto-repeat is ignored, so holding Enter or Space down clicks once, not once per repeat.
    if (!event->isAutoRepeat()) Click();
    event->accept();
  } else if (focusPolicy() != Qt::NoFocus && onMenuKey_ && windows::IsMenuKey(*event)) {
    platform::RunHandler([this] { onMenuKey_(); });
    event->accept();
  } else {
    QLabel::keyPressEvent(event);
  }
}

void TPanel::mousePressEvent(QMouseEvent* event) {
  if (onMouseDown_) {
    const Qt::MouseButton button = event->button();
    platform::RunHandler([this, button] { onMouseDown_(button); });
  }
  // Accepted even with no handler, so the press does not reach the parent widget.
  event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  // The position is checked at release: a press inside that is dragged outside before release
  // gives no click, while the mouse-up handler still runs, and always before the click.
  const bool inside = rect().contains(event->position().toPoint());
  if (onMouseUp_) platform::RunHandler([this, button] { onMouseUp_(button); });
  if (button == Qt::LeftButton && inside) Click();
  event->accept();
}

void TPanel::enterEvent(QEnterEvent* event) {
  if (onEnter_) platform::RunHandler([this] { onEnter_(); });
  QLabel::enterEvent(event);
}

void TPanel::leaveEvent(QEvent* event) {
  if (onLeave_) platform::RunHandler([this] { onLeave_(); });
  QLabel::leaveEvent(event);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (onResize_) platform::RunHandler([this] { onResize_(); });
}

QString PlainToolTip(const QString& text) {
  // An empty hint stays empty, so no tool tip appears at all.
  if (text.isEmpty()) return text;
  // Qt takes a tool tip that looks like markup for rich text; the escaped form never does.
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
