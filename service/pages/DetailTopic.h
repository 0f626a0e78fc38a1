#pragma once
// One post of the new-posts list of the user's communities; the topic log keeps these too.
#include "service/text/DateTime.h"

#include <cstdint>
#include <string>

namespace jubo {

struct DetailTopic {
  enum Kind : std::int8_t { kTopic = 0, kEvent = 1, kQuestionnaire = 2 };

  bool operator==(const DetailTopic&) const = default;

  DateTime date{0, 1, 1, 0, 0};
  std::wstring title;
  int topicId = -1;
  int communityId = -1;
  std::wstring communityName;
  int commentCount = -1;  // the link's comment_count parameter
  std::int8_t kind = kTopic;
};

}  // namespace jubo
