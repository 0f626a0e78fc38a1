#pragma once
// Friends' new diary entries: a model part, newest first as the home page lists them.
#include "platform/Clock.h"

#include <string>
#include <vector>

namespace standin {

struct FriendDiary {
  int id = 0;
  int ownerId = 0;
  std::string ownerName;  // UTF-8, plain text
  std::string title;      // UTF-8, plain text
  platform::LocalTime written;
};

struct FriendDiaries {
  std::vector<FriendDiary> entries;
};

}  // namespace standin
