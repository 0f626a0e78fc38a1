#pragma once
// The fonts of the program's dialogs: the Japanese proportional gothic the windows were laid
// out for, then the ones a Linux desktop has in its place.
#include <QFont>
#include <QStringList>

namespace windows {

QFont ProportionalGothic(int pixelSize);

// The program's palette (WindowColor other than 1): the face colour of its panels and the
// colour of a selected tab.
inline constexpr unsigned kWarmFaceRgb = 0xFFD194;  // 0x94D1FF in the platform's blue-green-red order
inline constexpr unsigned kWarmTabRgb = 0xFFB24D;   // 0x4DB2FF

}  // namespace windows
