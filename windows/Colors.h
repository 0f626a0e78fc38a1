#pragma once
// The windows' colours. The program's palette is given as the platform's colour values,
// blue-green-red (0x4DB2FF is red 255, green 178, blue 77); WindowColor 1 takes the
// system's button face instead.
#include <QColor>

inline constexpr unsigned kColorOrange = 0x4DB2FF;  // active tabs, the service search buttons
inline constexpr unsigned kColorPale = 0xCCF1FF;    // the link bar, recent logins
inline constexpr unsigned kColorLight = 0x94D1FF;   // the search box, the buttons
inline constexpr unsigned kColorRed = 0x0000FF;
inline constexpr unsigned kColorLime = 0x00FF00;
inline constexpr unsigned kColorYellow = 0x00FFFF;

QColor BgrColor(unsigned bgr);
// The system's button face.
QColor ButtonFaceColor();
// WindowColor 1 uses the system's colours; every other value the program's palette.
inline bool UsesSystemColors(int windowColor) { return windowColor == 1; }

// The instant window's colours for a WindowColor, which each of its parts applies to itself
// (ApplyColors): the program's palette, or the system's button face throughout.
struct ColorScheme {
  bool system = false;
  QColor tab;            // active tabs, the service search buttons
  QColor pale;           // the link bar, the diary page's bars, recent logins
  QColor light;          // the search box, the buttons
  QColor plain;          // the web and shop search buttons, the shop panel
  QColor searchCaption;  // the service search buttons' captions

  static ColorScheme Of(int windowColor);
};
