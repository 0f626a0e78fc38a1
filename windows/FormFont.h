#pragma once
// The fonts of the program's dialogs: the Japanese proportional gothic the windows were laid
// out for, then the ones a Linux desktop has in its place.
#include <QFont>
#include <QStringList>

namespace windows {

QFont ProportionalGothic(int pixelSize);

}  // namespace windows
