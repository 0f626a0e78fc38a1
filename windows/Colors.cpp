/*
 * Turns stored colour values into Qt colours, replacing every custom background by the button face
 * when UsesSystemColors holds for the window colour.
 */
#include "windows/Colors.h"

#include <QApplication>
#include <QPalette>

// Red is the low byte: 0x0080FF gives red 255, green 128, blue 0.
QColor BgrColor(unsigned bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }

ColorScheme ColorScheme::Of(int windowColor) {
  const bool system = UsesSystemColors(windowColor);
  const QColor face = ButtonFaceColor();
  auto pick = [&](unsigned bgr) { return system ? face : BgrColor(bgr); };
  return {system,
          pick(kColorOrange),
          pick(kColorPale),
          pick(kColorLight),
          system ? face : QColor(Qt::white),
          system ? QColor(Qt::black) : QColor(Qt::blue)};
}
