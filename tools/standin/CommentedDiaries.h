#pragma once
// Diaries that the user has commented on and that have new comments: a model part, newest
// comment first as the home page lists them.
#include "platform/Clock.h"

#include <string>
#include <vector>

namespace standin {

struct CommentedDiary {
  int id = 0;
  int ownerId = 0;
  std::string ownerName;  // UTF-8, plain text
  std::string title;      // UTF-8, plain text
  int commentCount = 0;
  platform::LocalTime lastComment;
};

struct CommentedDiaries {
  std::vector<CommentedDiary> entries;
};

}  // namespace standin
