#pragma once
// The communities the user has joined, as their list page shows them: a model part. The home
// page's community count is the profile's; a test or the demo keeps the two in step.
#include <string>
#include <vector>

namespace standin {

struct JoinedCommunity {
  int id = 0;
  std::string name;  // UTF-8, plain text
  int memberCount = 0;
  bool managed = false;  // the user manages it
};

struct JoinedCommunities {
  std::vector<JoinedCommunity> communities;  // in page order
};

// Communities on one page of "/list_community.pl".
inline constexpr int kCommunitiesPerPage = 8;

}  // namespace standin
