#pragma once
// The visitor page: a model part, newest visit first as the page lists them.
#include "platform/Clock.h"

#include <string>
#include <vector>

namespace standin {

struct Visit {
  platform::LocalTime when;  // the page shows month, day, hour and minute
  int userId = 0;
  std::string name;  // UTF-8, plain text
};

struct Visitors {
  int totalAccesses = 0;
  std::vector<Visit> visits;
};

// Visits on one page of "/show_log.pl".
inline constexpr int kVisitsPerPage = 20;

}  // namespace standin
