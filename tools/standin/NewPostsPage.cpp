// "/new_bbs.pl?page=N": the newest posts of the user's communities, newest first, a fixed
// number per page; the next-page link while more remain (or on every page, when the posts
// are set to seem endless).
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

#include <cstddef>
#include <string>

namespace standin {
namespace {

Reply RenderNewPosts(Model& model, const Request& request) {
  const CommunityPosts& posts = model.Part<CommunityPosts>();
  const ListPage page = PageOfList(request, posts.posts.size(), kNewPostsPerPage);

  std::string html = PageStart("コミュニティ最新書き込み");
  html += "<div id=\"bodyArea\">\n<!--[NewBbsArea]-->\n<div class=\"newBbsArea\">\n<h2>コミュニティ最新書き込み</h2>\n";
  html += "<dl class=\"newBbsList\">\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const CommunityPost& p = posts.posts[i];
    const std::string count = std::to_string(p.commentCount);
    html += "<dt>" + DateText(p.posted) + "&nbsp;" + TimeText(p.posted) + "</dt>\n";
    html += std::string("<dd><a href=\"") + PostPage(p.kind) + "?id=" + std::to_string(p.id) +
            "&comment_count=" + count + "&comm_id=" + std::to_string(p.communityId) + "\">" + EscapeHtml(p.title) +
            "(" + count + ")</a> (" + EscapeHtml(p.communityName) + ")</dd>\n";
  }
  html += "</dl>\n";
  if (page.more || posts.endlessPages) {
    html += "<div class=\"pageNavi\"><a href=\"new_bbs.pl?page=" + std::to_string(page.number + 1) + "\">次を表示</a></div>\n";
  }
  html += "</div>\n<!--/[NewBbsArea]-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kNewPosts{"/new_bbs.pl", &RenderNewPosts};

}  // namespace
}  // namespace standin
