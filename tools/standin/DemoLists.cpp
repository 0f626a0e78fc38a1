/*
 * Builds the demo friend list and joined communities from the people and communities the other
 * seeded parts name, then pads both lists with generated entries to a fixed length. AddFriend and
 * AddCommunity skip ids already listed, so a person seen in several parts is listed once. A
 * FriendLeaving model part holds the moment, kFriendLeavesAfter after seeding, from which one
 * friend is removed, plus a flag so this happens only once. After each change, CountsFollowLists
 * sets the profile counts to the list sizes. SeedDemoLists must run before AdvanceDemoLists so
 * that FriendLeaving has its time.
 */
#include "tools/standin/DemoLists.h"

#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/FriendList.h"
#include "tools/standin/JoinedCommunities.h"
#include "tools/standin/LocalTimes.h"
#include "tools/standin/Profile.h"
#include "tools/standin/Visitors.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

namespace standin {
namespace {

// Lists long enough for several pages.
constexpr int kSeedFriends = 23;
constexpr int kSeedCommunities = 11;
// Generated ids start apart from the ids the demo's other parts use.
constexpr int kFirstExtraFriend = 2501;
constexpr int kFirstExtraCommunity = 6501;
// One friend leaves, once in a run, this long after the start: the client's friends-left
// box shows once, early enough to be seen, and does not come back every few minutes.
constexpr std::chrono::minutes kFriendLeavesAfter{3};

// When the one departure is due, and whether it has happened.
struct FriendLeaving {
  platform::LocalTime at;
  bool done = false;
};

// Compares to the minute, lexicographically from year down. Seconds are ignored, so 10:03 counts
// as not before 10:03.
bool NotBefore(const platform::LocalTime& time, const platform::LocalTime& other) {
  return std::tie(time.year, time.month, time.day, time.hour, time.minute) >=
         std::tie(other.year, other.month, other.day, other.hour, other.minute);
}

void AddFriend(FriendList& list, int userId, const std::string& name) {
  const bool known = std::any_of(list.friends.begin(), list.friends.end(), [userId](const Friend& f) { return f.userId == userId; });
  // The shown friend count is derived from the id and lies in 10 to 99. For 2501, it is 10 + 71 =
  // 81.
  if (!known) list.friends.push_back(Friend{userId, name, 10 + userId % 90});
}

void AddCommunity(JoinedCommunities& joined, int id, const std::string& name, bool managed) {
  const bool known = std::any_of(joined.communities.begin(), joined.communities.end(),
                                 [id](const JoinedCommunity& c) { return c.id == id; });
  // The member count lies in 20 to 519. For 6501, it is 20 + 1 = 21.
  if (!known) joined.communities.push_back(JoinedCommunity{id, name, 20 + id % 500, managed});
}

void CountsFollowLists(Model& model) {
  Profile& profile = model.Part<Profile>();
  profile.friendCount = static_cast<int>(model.Part<FriendList>().friends.size());
  profile.communityCount = static_cast<int>(model.Part<JoinedCommunities>().communities.size());
}

}  // namespace

// Both lists are cleared and rebuilt, so they keep no stale entries from earlier contents.
void SeedDemoLists(Model& model) {
  FriendList& list = model.Part<FriendList>();
  list.friends.clear();
  for (const Visit& v : model.Part<Visitors>().visits) AddFriend(list, v.userId, v.name);
  for (const FriendDiary& d : model.Part<FriendDiaries>().entries) AddFriend(list, d.ownerId, d.ownerName);
  for (const CommentedDiary& d : model.Part<CommentedDiaries>().entries) AddFriend(list, d.ownerId, d.ownerName);
  // Pads the list to 23 entries, numbering generated names from 1. If 23 or more are already
  // listed, nothing is added.
  for (int i = 0; static_cast<int>(list.friends.size()) < kSeedFriends; ++i) {
    AddFriend(list, kFirstExtraFriend + i, "ともだち" + std::to_string(i + 1) + "号(仮)");
  }

  JoinedCommunities& joined = model.Part<JoinedCommunities>();
  joined.communities.clear();
  for (const CommunityPost& p : model.Part<CommunityPosts>().posts) {
    // Only the first community listed, the one of the newest post, is marked managed.
    AddCommunity(joined, p.communityId, p.communityName, joined.communities.empty());
  }
  for (int i = 0; static_cast<int>(joined.communities.size()) < kSeedCommunities; ++i) {
    // Every fourth generated community (i = 3, 7, ...) is marked managed.
    AddCommunity(joined, kFirstExtraCommunity + i, "趣味の会 その" + std::to_string(i + 1), i % 4 == 3);
  }
  // A negative offset to MinutesBefore gives a time three minutes after now. done starts false.
  model.Part<FriendLeaving>() = FriendLeaving{MinutesBefore(platform::Now(), -kFriendLeavesAfter)};
  CountsFollowLists(model);
}

void AdvanceDemoLists(Model& model, int step) {
  FriendList& list = model.Part<FriendList>();
  JoinedCommunities& joined = model.Part<JoinedCommunities>();
  const std::string number = std::to_string(step);
  FriendLeaving& leaving = model.Part<FriendLeaving>();
  // With one friend or fewer, the departure stays pending, and that step may add a friend instead.
  if (!leaving.done && NotBefore(platform::Now(), leaving.at) && list.friends.size() > 1) {
    // Index 1 is the second friend in insertion order, not in the id order the page sorts by.
    list.friends.erase(list.friends.begin() + 1);  // someone leaves; the first friend stays
    leaving.done = true;
  } else if (step % 4 == 0) {
    // The step on which the departure happens adds no friend. Step 4 adds user 3004.
    AddFriend(list, 3000 + step, "新しい友人" + number);
  }
  // A community comes every 6th step and is managed every 12th: step 6 adds an unmanaged one, step
  // 12 a managed one.
  if (step % 6 == 0) AddCommunity(joined, 7000 + step, "新コミュ＆仲間" + number, step % 12 == 0);
  CountsFollowLists(model);
}

}  // namespace standin
