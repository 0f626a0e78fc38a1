#include "app/TrayIcons.h"

#include "app/AlertUnit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

using Mark = std::function<void(QPainter&, double unit)>;

QIcon DrawIcon(const QColor& background, const Mark& mark) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0.5 * unit, 0.5 * unit, 15 * unit, 15 * unit), 3 * unit, 3 * unit);
    painter.setBrush(Qt::white);
    mark(painter, unit);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void DrawJ(QPainter& painter, double unit) {
  QPainterPath path;
  path.moveTo(8.5 * unit, 3 * unit);
  path.lineTo(11 * unit, 3 * unit);
  path.lineTo(11 * unit, 10 * unit);
  path.cubicTo(11 * unit, 14 * unit, 4.5 * unit, 14 * unit, 4.5 * unit, 10 * unit);
  path.lineTo(7 * unit, 10 * unit);
  path.cubicTo(7 * unit, 11.5 * unit, 8.5 * unit, 11.5 * unit, 8.5 * unit, 10 * unit);
  path.closeSubpath();
  painter.drawPath(path);
}

void DrawExclamation(QPainter& painter, double unit) {
  painter.drawRoundedRect(QRectF(6.75 * unit, 2.5 * unit, 2.5 * unit, 7.5 * unit), unit, unit);
  painter.drawEllipse(QRectF(6.75 * unit, 11 * unit, 2.5 * unit, 2.5 * unit));
}

void DrawPause(QPainter& painter, double unit) {
  painter.drawRect(QRectF(4.5 * unit, 4 * unit, 2.5 * unit, 8 * unit));
  painter.drawRect(QRectF(9 * unit, 4 * unit, 2.5 * unit, 8 * unit));
}

}  // namespace

std::vector<QIcon> MakeTrayIcons() {
  std::vector<QIcon> icons(3);
  icons[kTrayIconAlert] = DrawIcon(QColor(0xE0, 0x40, 0x2A), DrawExclamation);
  icons[kTrayIconPaused] = DrawIcon(QColor(0x90, 0x90, 0x90), DrawPause);
  icons[kTrayIconNormal] = DrawIcon(QColor(0xFF, 0xB2, 0x4D), DrawJ);
  return icons;
}
