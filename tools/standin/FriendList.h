#pragma once
// The user's friends as the simple friend list shows them: a model part. The home page's
// friend count is the profile's; a test or the demo keeps the two in step.
#include <string>
#include <vector>

namespace standin {

struct Friend {
  int userId = 0;
  std::string name;     // UTF-8, plain text
  int friendCount = 0;  // the number the list shows after the name
};

struct FriendList {
  std::vector<Friend> friends;  // listed by ascending user id, as the page sorts them
};

// Friends on one page of "/list_friend_simple.pl".
inline constexpr int kFriendsPerPage = 10;

}  // namespace standin
