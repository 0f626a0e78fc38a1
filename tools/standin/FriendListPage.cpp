// "/list_friend_simple.pl?page=N&sort=id&tag_id=all": the user's friends by ascending user id,
// a fixed number per page, each as a link to the friend and the name with the friend's own
// friend count; the next-page link while more remain.
#include "service/http/ImageHost.h"
#include "tools/standin/FriendList.h"
#include "tools/standin/NextPageLink.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace standin {
namespace {

Reply RenderFriendList(Model& model, const Request& request) {
  std::vector<Friend> friends = model.Part<FriendList>().friends;
  std::stable_sort(friends.begin(), friends.end(), [](const Friend& a, const Friend& b) { return a.userId < b.userId; });
  const ListPage page = PageOfList(request, friends.size(), kFriendsPerPage);

  std::string html = PageStart("マイジュ一覧");
  html += "<!--[BodyMainArea]-->\n<div id=\"bodyMainArea\">\n<h2>マイジュ一覧</h2>\n";
  html += "<div id=\"friendList\">\n<ul>\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const Friend& f = friends[i];
    const std::string id = std::to_string(f.userId);
    html += "<li><a href=\"show_friend.pl?id=" + id + "\"><img src=\"http://" + std::string(jubo::kImageHost) +
            "/photo/member/" + id + "s.jpg\" alt=\"\" /></a>\n";
    html += "<p>" + EscapeHtml(f.name) + "(" + std::to_string(f.friendCount) + ")</p></li>\n";
  }
  html += "</ul>\n</div>\n";
  if (page.more) {
    html += "<div class=\"pageNavi\">" +
            NextPageLink(page.number, "list_friend_simple.pl?page=" + std::to_string(page.number + 1) +
                                          "&sort=id&tag_id=all") +
            "</div>\n";
  }
  html += "</div>\n<!--/[BodyMainArea]-->\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kFriendListPage{"/list_friend_simple.pl", &RenderFriendList};

}  // namespace
}  // namespace standin
