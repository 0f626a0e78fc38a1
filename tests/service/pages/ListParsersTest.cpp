// The friend and community list parsers on small pages: what a friend or community is made
// of, which next-page links count, and where the parse ends.
#include "service/pages/CommunityListReader.h"
#include "service/pages/MyJuboListReader.h"
#include "tests/service/pages/PageStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_pages::CrlfPage;
using testing_pages::StreamOfPage;

namespace {

// listed holds the parser's return value. nextPage starts at -1, so a test sees whether the parser
// wrote it. Each item is flattened to one string for comparison.
struct Communities {
  bool listed = false;
  int nextPage = -1;
  std::vector<std::wstring> items;  // "id|name|members|icon|managed"
};

// The fresh CCommunityList here holds no items, so the items compared are only those this parse
// adds.
Communities ParseCommunities(const std::vector<std::wstring>& lines) {
  jubo::CCommunityList list;
  Communities result;
  result.listed = jubo::ParseCommunityList(list, *StreamOfPage(CrlfPage(lines)), result.nextPage);
  for (const auto& c : list.items) {
    result.items.push_back(std::to_wstring(c.id) + L"|" + c.name + L"|" + std::to_wstring(c.memberCount) + L"|" +
                           c.iconUrl + L"|" + (c.managed ? L"managed" : L"member"));
  }
  return result;
}

// A community link: its id gives the item id, and the url inside the background style gives
// iconUrl.
std::wstring Link(int id, const std::wstring& icon = L"http://img/c.jpg") {
  return L"<a href=\"view_community.pl?id=" + std::to_wstring(id) + L"\" style=\"background: url(" + icon + L"); \"></a>";
}

std::wstring CommunityNext(int page) {
  return L"<a href=\"list_community.pl?page=" + std::to_wstring(page) + L"&id=100\">次を表示</a>";
}

// The list runs from kStart to kEnd, and links outside that range are ignored. kManaged marks the
// next community as one the user manages.
const std::wstring kStart = L"<!--[MessageArea]-->";
const std::wstring kManaged = L"<div class=\"iconState03\">管理人</div>";
const std::wstring kEnd = L"<!--/[BodyMainArea]-->";

// Produces name(members); the last bracketed number is the member count, so a name may hold
// brackets of its own.
std::wstring Name(const std::wstring& name, int members) {
  return L"<div class=\"t\"></div><span>" + name + L"(" + std::to_wstring(members) + L")</span>";
}

// An item is made at each link from the marker and name seen since the previous link. An item with
// neither gets an empty name, 0 members and member status. When two names come before one link,
// the later one wins. Marker, name and link still combine on one line, and the icon url keeps a
// ')' from inside it. With no next link, nextPage is 0.
TEST(CommunityListParser, CommunityTakesTheMarkerAndNameSeenSinceThePreviousLink) {
  const Communities result = ParseCommunities({
      Link(1),  // before the list: not read
      kStart,
      kManaged,
      Name(L"写真部(2)", 12),
      Link(10, L"http://img/10.jpg"),
      Link(11),  // nothing carried over
      kManaged,
      Name(L"first", 1),
      Name(L"second&amp;", 2),
      Link(12),
      kManaged + Name(L"一行", 5) + Link(13, L"http://img/a); b.jpg"),
      kEnd,
      Link(14),
  });
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(result.items, (std::vector<std::wstring>{
                              L"10|写真部(2)|12|http://img/10.jpg|managed",
                              L"11||0|http://img/c.jpg|member",
                              L"12|second&amp;|2|http://img/c.jpg|managed",
                              L"13|一行|5|http://img/a); b.jpg|managed",
                          }));
  EXPECT_EQ(result.nextPage, 0);
}

// A later next link replaces an earlier one, and letter case does not matter. A next link on a
// community's line is not read. Links after kEnd are ignored, except that kEnd on the same line as
// a link is not seen, so reading goes on to the following link.
TEST(CommunityListParser, NextPageIsTheLastLinkSeenBeforeTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::wstring> lines;
    int nextPage;
  };
  const Case cases[] = {
      {"plain", {kStart, CommunityNext(2), kEnd}, 2},
      {"upper case", {kStart, L"<A HREF=\"list_community.pl?page=3&id=100\">次を表示</A>", kEnd}, 3},
      {"several", {kStart, CommunityNext(2), CommunityNext(5), kEnd}, 5},
      {"on a community's line", {kStart, Link(1) + CommunityNext(2), kEnd}, 0},
      {"after the end", {kStart, kEnd, CommunityNext(2)}, 0},
      {"end on the link's line", {kStart, CommunityNext(2) + kEnd, CommunityNext(4)}, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommunities(c.lines).nextPage, c.nextPage) << c.what;
  }
}

// Without kStart the parser returns false and adds nothing, but still writes 0 to nextPage.
TEST(CommunityListParser, PageWithoutTheListAddsNothing) {
  const Communities result = ParseCommunities({Link(1), CommunityNext(2), kEnd});
  EXPECT_FALSE(result.listed);
  EXPECT_TRUE(result.items.empty());
  EXPECT_EQ(result.nextPage, 0);
}

// Same shape as Communities: nextPage starts at -1, and each friend is flattened to "id|name".
struct Friends {
  bool listed = false;
  int nextPage = -1;
  std::vector<std::wstring> items;  // "id|name"
};

// friends starts with an entry from an earlier page; the expected lists keep it first, so
// ParseMyJuboList appends.
Friends ParseFriends(const std::vector<std::wstring>& lines) {
  std::vector<jubo::MyJubo> friends{{1, L"earlier page"}};
  Friends result;
  result.listed = jubo::ParseMyJuboList(friends, *StreamOfPage(CrlfPage(lines)), result.nextPage);
  for (const auto& f : friends) result.items.push_back(std::to_wstring(f.userId) + L"|" + f.nickname);
  return result;
}

std::wstring FriendLink(int id) { return L"<li><a href=\"show_friend.pl?id=" + std::to_wstring(id) + L"\"><img /></a>"; }

// Friend parsing starts at this div; links and names before it are not read.
const std::wstring kFriendList = L"<div id=\"friendList\">";

// Each name(count) paragraph becomes a friend with the id of the latest link, and that id is used
// up. A name with no fresh link gets 0. A name before a link on its line takes the previous id,
// and the link serves the next name. Only the last bracketed count is cut from a name.
TEST(MyJuboListParser, NameTakesTheIdOfTheLastLinkBeforeIt) {
  const Friends result = ParseFriends({
      FriendLink(5) + L"<p>before the list(1)</p>",
      kFriendList,
      FriendLink(10),
      L"<p>はなこ(12)</p></li>",
      L"<p>no link(3)</p>",
      FriendLink(11),
      L"<p>じろう (旅行中)(2)(7)</p>" + FriendLink(12),  // the name first, then the link
      L"<p>&amp;ゆき(0)</p>",
  });
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(result.items, (std::vector<std::wstring>{L"1|earlier page", L"10|はなこ", L"0|no link",
                                                     L"11|じろう (旅行中)(2)", L"12|&amp;ゆき"}));
}

// page must be the first query parameter of list_friend_simple.pl, while tag and attribute case do
// not matter. A next link sharing a line with a friend link is not read.
TEST(MyJuboListParser, NextPageLinkInAnyLetterCaseButInItsOwnOrder) {
  const std::pair<std::wstring, int> cases[] = {
      {L"<a href=\"list_friend_simple.pl?page=2&sort=id&tag_id=all\">次を表示</a>", 2},
      {L"<A HREF=\"list_friend_simple.pl?page=5&sort=id&tag_id=all\">次を表示</A>", 5},
      {L"<a HRef=\"list_friend_simple.pl?page=3&sort=id&tag_id=all\">次を表示</A>", 3},
      {L"<a href=\"list_friend_simple.pl?sort=id&page=2&tag_id=all\">次を表示</a>", 0},
      {FriendLink(9) + L"<a href=\"list_friend_simple.pl?page=2&sort=id&tag_id=all\">次を表示</a>", 0},
  };
  for (const auto& [line, nextPage] : cases) {
    EXPECT_EQ(ParseFriends({kFriendList, line}).nextPage, nextPage) << testing::PrintToString(line);
  }
}

// Without the friendList div, the earlier entry stays alone, false is returned and nextPage is set
// to 0.
TEST(MyJuboListParser, PageWithoutTheListAddsNothing) {
  const Friends result = ParseFriends({FriendLink(10), L"<p>はなこ(12)</p>"});
  EXPECT_FALSE(result.listed);
  EXPECT_EQ(result.items, std::vector<std::wstring>{L"1|earlier page"});
  EXPECT_EQ(result.nextPage, 0);
}

}  // namespace
