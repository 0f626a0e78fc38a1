// "/list_community.pl?page=N&id=U": the communities that user U has joined, a fixed number per
// page, each with the managed badge when the user manages it, its name with the member count
// and the link with its icon; the next-page link while more remain. Only the account's own
// communities are known: any other user has none.
#include "service/http/ImageHost.h"
#include "tools/standin/JoinedCommunities.h"
#include "tools/standin/NextPageLink.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace standin {
namespace {

Reply RenderCommunityList(Model& model, const Request& request) {
  const int userId = QueryNumber(request, "id", 0);
  static const std::vector<JoinedCommunity> kNone;
  const std::vector<JoinedCommunity>& communities =
      userId == model.userId ? model.Part<JoinedCommunities>().communities : kNone;
  const ListPage page = PageOfList(request, communities.size(), kCommunitiesPerPage);

  std::string html = PageStart("参加コミュニティ一覧");
  html += "<div id=\"bodyArea\">\n<!--[MessageArea]-->\n<div id=\"messageArea\"></div>\n<!--/[MessageArea]-->\n";
  html += "<!--[BodyMainArea]-->\n<div id=\"bodyMainArea\">\n<h2>参加コミュニティ一覧</h2>\n<ul class=\"communityList\">\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const JoinedCommunity& c = communities[i];
    const std::string id = std::to_string(c.id);
    html += "<li>\n";
    if (c.managed) html += "<div class=\"iconState03\">管理人</div>\n";
    html += "<div class=\"iconTitle\"></div><span>" + EscapeHtml(c.name) + "(" + std::to_string(c.memberCount) +
            ")</span>\n";
    html += "<a href=\"view_community.pl?id=" + id + "\" style=\"background: url(http://" +
            std::string(jubo::kImageHost) + "/photo/comm/" + id + "s.jpg); \"></a>\n";
    html += "</li>\n";
  }
  html += "</ul>\n";
  if (page.more) {
    html += "<div class=\"pageNavi\">" +
            NextPageLink(page.number, "list_community.pl?page=" + std::to_string(page.number + 1) + "&id=" +
                                          std::to_string(userId)) +
            "</div>\n";
  }
  html += "</div>\n<!--/[BodyMainArea]-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kCommunityListPage{"/list_community.pl", &RenderCommunityList};

}  // namespace
}  // namespace standin
