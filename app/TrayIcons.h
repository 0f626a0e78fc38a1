#pragma once
// The tray icons, drawn at start-up in the program's warm colours (no image files):
// kTrayIconAlert (red, an exclamation mark), kTrayIconPaused (grey, two bars) and
// kTrayIconNormal (orange, a J).
#include <QIcon>

#include <vector>

std::vector<QIcon> MakeTrayIcons();
