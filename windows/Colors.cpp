#include "windows/Colors.h"

#include <QApplication>
#include <QPalette>

QColor BgrColor(unsigned bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }
