#pragma once
// The user's own profile: the id it was read for and what the profile page states.
#include <string>
#include <vector>

namespace jubo {

struct JuboProfile {
  bool operator==(const JuboProfile&) const = default;

  int userId = 0;               // 0 until the home page has shown the own id; no profile is read before
  int jobCode = 0;              // 0 also for "その他" and for a job the table does not know
  int third = 1;                // always 1; kept for the record's layout, read by nobody
  std::vector<int> hobbyCodes;  // in table order
  std::wstring name;            // as the page's HTML has it
};

}  // namespace jubo
