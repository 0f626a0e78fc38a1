// The friend and community caches: round trips in id order, and a replace that is whole or
// not at all.
#include "service/tables/MyCommunityTable.h"
#include "service/tables/UserTable.h"
#include "tests/service/tables/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using jubo::CCommunityList;
using jubo::CMyJubos;
using jubo::CommunityItem;

namespace {

class CacheTables : public testsupport::DatabaseTest {};

// Flattens each friend to id|nickname so the whole list compares in one assertion.
std::vector<std::wstring> Texts(const CMyJubos& friends) {
  std::vector<std::wstring> texts;
  for (const auto& f : friends.items) texts.push_back(std::to_wstring(f.userId) + L"|" + f.nickname);
  return texts;
}

// The same for communities, with every field and the managed flag as a word.
std::vector<std::wstring> Texts(const CCommunityList& list) {
  std::vector<std::wstring> texts;
  for (const auto& c : list.items) {
    texts.push_back(std::to_wstring(c.id) + L"|" + c.name + L"|" + c.iconUrl + L"|" + std::to_wstring(c.memberCount) +
                    L"|" + (c.managed ? L"managed" : L"member"));
  }
  return texts;
}

// The constructor takes id, icon and the managed flag; name and member count are set after it.
CommunityItem Community(int id, const wchar_t* name, const wchar_t* icon, int members, bool managed) {
  CommunityItem item(id, icon, managed);
  item.name = name;
  item.memberCount = members;
  return item;
}

TEST_F(CacheTables, FriendsComeBackByIdWhateverTheirStoredOrder) {
  // Preloaded so the read is seen to clear it; the first read meets no table, creates it and
  // returns nothing.
  CMyJubos friends{{{99, L"old"}}};
  jubo::UserTable::ReadAll(friends, true);
  EXPECT_TRUE(friends.items.empty());
  EXPECT_TRUE(HasTable(L"jubo_users"));

  // Id 10 is given twice and the first nickname given for it is kept.
  ASSERT_TRUE(jubo::UserTable::StoreAll({{{30, L"さぶろう"}, {10, L"はなこ"}, {20, L""}, {10, L"duplicate"}}}));
  jubo::UserTable::ReadAll(friends, true);
  EXPECT_EQ(Texts(friends), (std::vector<std::wstring>{L"10|はなこ", L"20|", L"30|さぶろう"}));
  // false reverses the order to descending ids.
  jubo::UserTable::ReadAll(friends, false);
  EXPECT_EQ(Texts(friends), (std::vector<std::wstring>{L"30|さぶろう", L"20|", L"10|はなこ"}));
  // An empty nickname is stored as text, not NULL.
  EXPECT_EQ(Rows(L"SELECT typeof(nickname) FROM jubo_users WHERE user_id = 20;"), std::vector<std::wstring>{L"text"});

  // Storing nothing empties the rows but keeps the table.
  ASSERT_TRUE(jubo::UserTable::StoreAll({}));
  jubo::UserTable::ReadAll(friends, true);
  EXPECT_TRUE(friends.items.empty());
  EXPECT_TRUE(HasTable(L"jubo_users"));
}

TEST_F(CacheTables, CommunitiesComeBackWithEveryField) {
  CCommunityList list{{CommunityItem(0, false)}};
  jubo::MyCommunityTable::ReadAll(list, true);
  EXPECT_TRUE(list.items.empty());
  EXPECT_TRUE(HasTable(L"jubo_my_communities"));

  ASSERT_TRUE(jubo::MyCommunityTable::StoreAll(
      {{Community(300, L"写真部①", L"http://img/300.jpg", 12, false), Community(12, L"㈱ジュボ", L"", 0, true),
        Community(4500, L"東京", L"http://img/4500.jpg", 3456, false)}}));
  jubo::MyCommunityTable::ReadAll(list, true);
  // Sorted by id, with an empty icon and the managed flag kept.
  EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"12|㈱ジュボ||0|managed", L"300|写真部①|http://img/300.jpg|12|member",
                                                    L"4500|東京|http://img/4500.jpg|3456|member"}));
  jubo::MyCommunityTable::ReadAll(list, false);
  EXPECT_EQ(list.items.front().id, 4500);
}

TEST_F(CacheTables, ReplaceThatCannotCommitKeepsTheOldRows) {
  ASSERT_TRUE(jubo::UserTable::StoreAll({{{1, L"old"}}}));
  ASSERT_TRUE(jubo::MyCommunityTable::StoreAll({{Community(1, L"old", L"", 1, false)}}));
  // While either a write or a read lock is held, both replaces return false.
  for (const Hold hold : {Hold::Write, Hold::Read}) {
    const auto holder = HoldLock(hold);
    EXPECT_FALSE(jubo::UserTable::StoreAll({{{2, L"new"}}}));
    EXPECT_FALSE(jubo::MyCommunityTable::StoreAll({{Community(2, L"new", L"", 1, false)}}));
  }
  // The old rows are still there after both failed replaces.
  EXPECT_EQ(Rows(L"SELECT * FROM jubo_users;"), std::vector<std::wstring>{L"1|old"});
  EXPECT_EQ(Rows(L"SELECT commu_id, name FROM jubo_my_communities;"), std::vector<std::wstring>{L"1|old"});
}

TEST(Records, FriendsAndCommunitiesCompareByIdAlone) {
  // Equality and order use the id alone, so a sort puts id 1 first whatever its nickname.
  EXPECT_EQ(jubo::MyJubo(42, L"a"), jubo::MyJubo(42, L"b"));
  EXPECT_LT(jubo::MyJubo(41, L"z"), jubo::MyJubo(42, L"a"));
  std::vector<jubo::MyJubo> friends{{3, L"c"}, {1, L"z"}, {2, L"a"}};
  std::sort(friends.begin(), friends.end());
  EXPECT_EQ(friends.front().nickname, L"z");

  const CommunityItem key(42, false);
  // CommunityItem also compares equal by id alone.
  EXPECT_EQ(key, Community(42, L"名前", L"http://img/42.jpg", 10, true));
  EXPECT_NE(key, Community(43, L"名前", L"", 0, false));
}

}  // namespace
