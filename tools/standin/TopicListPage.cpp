// "/list_bbs.pl?id=N&type=bbs": the topics of one community, newest first, each with its
// date, comment count, author and body over several lines.
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

#include <string>
#include <string_view>

namespace standin {
namespace {

// The body's lines as HTML, each line but the last ending in a line break tag.
std::string BodyLines(std::string_view body) {
  std::string html;
  for (;;) {
    // Each "\n" becomes a line break tag: "a\nb" gives "a<br />\nb\n", and a body without line
    // ends gives its escaped text and "\n".
    const auto end = body.find('\n');
    html += EscapeHtml(body.substr(0, end));
    if (end == std::string_view::npos) break;
    html += "<br />\n";
    body.remove_prefix(end + 1);
  }
  return html + "\n";
}

Reply RenderTopicList(Model& model, const Request& request) {
  // A missing or bad id gives 0, which matches only posts whose community id is 0.
  const int communityId = QueryNumber(request, "id", 0);
  std::string name;
  std::string topics;
  // Topics appear in the order of the model's post list.
  for (const CommunityPost& p : model.Part<CommunityPosts>().posts) {
    if (p.communityId != communityId) continue;
    // The name is taken from any post of the community, before the topic filter, so the heading
    // can name a community that has no topics.
    name = p.communityName;
    if (p.kind != PostKind::Topic) continue;
    const std::string link = "view_bbs.pl?id=" + std::to_string(p.id) + "&comm_id=" + std::to_string(communityId);
    topics += "<dl class=\"bbsItem\">\n";
    topics += "<dt><span class=\"titleSpan\"><a href=\"" + link + "\" class=\"title\">" + EscapeHtml(p.title) +
              "</a></span></dt>\n";
    topics += "<dt><span class=\"date\">" + DateText(p.posted) + " " + TimeText(p.posted) + "</span></dt>\n";
    topics += "<dt class=\"count\">コメント <em><a href=\"" + link + "\">" + std::to_string(p.commentCount) +
              "</a></em> 件</dt>\n";
    topics += "<dt class=\"author\">投稿者 <a href=\"show_friend.pl?id=" + std::to_string(p.authorId) + "\">" +
              EscapeHtml(p.authorName) + "</a></dt>\n";
    topics += "<dd>\n" + BodyLines(p.body) + "</dd>\n</dl>\n";
  }

  // With no matching post the heading is the plain list title.
  const std::string heading = name.empty() ? "トピック一覧" : name + " トピック一覧";
  std::string html = PageStart(heading);
  html += "<!--[BodyMainArea]-->\n<div id=\"bodyMainArea\">\n<h2>" + EscapeHtml(heading) + "</h2>\n";
  html += "<div class=\"bbsList\">\n" + topics + "</div>\n</div>\n<!--/[BodyMainArea]-->\n";
  html += PageEnd();
  return Reply::Page(html);
}

// Registered with the default Member access, so it needs a valid session.
const PageRegistration kTopicList{"/list_bbs.pl", &RenderTopicList};

}  // namespace
}  // namespace standin
