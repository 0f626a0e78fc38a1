// "/show_profile.pl?id=U": the account's own profile (for its own id only): the notice of the
// profile's address on the site's own host, the name, address, hobbies, job and introduction.
#include <string>

#include "service/http/ImageHost.h"
#include "tools/standin/OwnProfile.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

Reply RenderProfile(Model& model, const Request& request) {
  if (QueryNumber(request, "id", 0) != model.userId) {
    return Reply::Page(PageStart("プロフィール") + "<p>このプロフィールは表示できません。</p>\n" + PageEnd());
  }
  const OwnProfile& profile = model.Part<OwnProfile>();
  const std::string id = std::to_string(model.userId);
  const std::string image = "http://" + std::string(jubo::kImageHost);
  std::string hobbies;
  for (const std::string& hobby : profile.hobbies) hobbies += (hobbies.empty() ? "" : "、") + EscapeHtml(hobby);

  std::string html = PageStart(model.nickname + "さんのプロフィール");
  html += "<div id=\"bodyArea\">\n<div class=\"showMyProfile\">\n";
  // The address the service gives is on its own host, as the browser asked for it.
  html += "<p class=\"profileUrl\">(URL は http://" + EscapeHtml(request.Header("Host")) + "/show_friend.pl?id=" + id +
          " です。)</p>\n</div>\n";
  html += "<!--[bodySide]-->\n<div id=\"bodySide\">\n<div class=\"photo\"><img src=\"" + image + "/photo/member/" + id +
          "_1.jpg\" alt=\"\" /></div>\n</div>\n<!--/[bodySide]-->\n";
  html += "<div id=\"bodyMain\">\n<!--[Profile]-->\n<dl class=\"profileList\">\n";
  html += "<dt>名前</dt>\n<dd>" + EscapeHtml(model.nickname) + "<img src=\"" + image +
          "/img/basic/icon/male.gif\" alt=\"男性\" /></dd>\n";
  html += "<dt>現住所</dt>\n<dd>" + EscapeHtml(profile.address) + "</dd>\n";
  html += "<dt>趣味</dt>\n<dd>" + hobbies + "</dd>\n";
  html += "<dt>職業</dt>\n<dd>" + EscapeHtml(profile.job) + "</dd>\n";
  html += "<dt>自己紹介</dt>\n<dd>";
  std::string_view introduction = profile.introduction;
  for (;;) {
    const auto end = introduction.find('\n');
    html += EscapeHtml(introduction.substr(0, end));
    if (end == std::string_view::npos) break;
    html += "<br />\n";
    introduction.remove_prefix(end + 1);
  }
  html += "</dd>\n</dl>\n<!--/[Profile]-->\n</div>\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kProfile{"/show_profile.pl", &RenderProfile};

}  // namespace
}  // namespace standin
