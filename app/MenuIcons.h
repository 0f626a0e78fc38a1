#pragma once
// The tray menu's pictures, each drawn when it is first shown (no image files): index n is the
// picture the menu table gives an item (0 settings, 1 quit, 2 a page of the maker, 3 the
// service, 4 pause, 5 resume, 6 acknowledge, 7 cycle, 8 other pages, ... 22 console).
#include <QIcon>

#include <vector>

inline constexpr int kMenuPictures = 23;

std::vector<QIcon> MakeMenuIcons();
