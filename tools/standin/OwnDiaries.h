#pragma once
// The account's own diary entries with their comments: a model part, newest entry first.
// Entries that the client publishes are added here.
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace standin {

struct DiaryComment {
  int userId = 0;
  std::string name;  // UTF-8, plain text
  platform::LocalTime written;
};

struct OwnDiary {
  int id = 0;
  std::string title;  // UTF-8, plain text
  std::string body;   // UTF-8 (line ends as written)
  platform::LocalTime written;
  std::vector<DiaryComment> comments;  // oldest first
};

struct OwnDiaries {
  std::vector<OwnDiary> entries;
  int nextId = 9001;
  // The packed value that each confirmation page handed out, by its post key.
  std::map<std::string, std::string> pending;
};

// Entries on one page of "/list_diary.pl"; comments on "/list_comment.pl".
inline constexpr int kDiariesPerPage = 10;
inline constexpr int kListedComments = 20;

}  // namespace standin
