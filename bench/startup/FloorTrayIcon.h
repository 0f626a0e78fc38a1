#pragma once
// The tray icon of both floors of the start-up benchmark: a plain rounded square of the
// program's orange, drawn at start as the program draws its own.
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

inline QIcon FloorTrayIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xFF, 0xB2, 0x4D));
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  painter.end();
  return QIcon(pixmap);
}
