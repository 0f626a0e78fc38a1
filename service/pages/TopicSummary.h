#pragma once
// One topic of a community's topic list.
#include "service/text/DateTime.h"

#include <cstdint>
#include <string>

namespace jubo {

struct TopicSummary {
  bool operator==(const TopicSummary&) const = default;

  std::int8_t flag = 0;
  DateTime date{0, 1, 1, 0, 0};
  int topicId = -1;
  int communityId = -1;
  std::wstring title;
  std::wstring body;  // plain text
  std::wstring authorName;
  int authorId = -1;
  int commentCount = -1;
};

}  // namespace jubo
