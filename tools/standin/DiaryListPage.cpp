// "/list_diary.pl?page=N": the account's own diary entries, newest first, a page at a time:
// title line with the edit link, date line, comment link; the next-page link while more remain.
#include <cstddef>
#include <string>

#include "tools/standin/OwnDiaries.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

Reply RenderDiaryList(Model& model, const Request& request) {
  const OwnDiaries& diaries = model.Part<OwnDiaries>();
  const ListPage page = PageOfList(request, diaries.entries.size(), kDiariesPerPage);
  const std::string owner = std::to_string(model.userId);
  std::string html = PageStart("日記");
  html += "<div id=\"bodyArea\">\n<!--[BodyMainAreaMain]-->\n<div class=\"listDiaryBlock\">\n<h2>日記</h2>\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const OwnDiary& d = diaries.entries[i];
    const std::string id = std::to_string(d.id);
    html += "<dl>\n<dt><a href=\"view_diary.pl?id=" + id + "&owner_id=" + owner + "\">" + EscapeHtml(d.title) +
            "</a><span><a href=\"edit_diary.pl?id=" + id + "\">編集する</a></span></dt>\n";
    html += "<dd>" + DateText(d.written) + TimeText(d.written) + "</dd>\n</dl>\n";
    html += "<ul class=\"diaryLinks\">\n<li><a href=\"view_diary.pl?id=" + id + "&owner_id=" + owner +
            "#comment\">コメント（" + std::to_string(d.comments.size()) + "）</a></li>\n</ul>\n";
  }
  if (page.more) {
    html += "<div class=\"pageNavi\"><a href=list_diary.pl?page=" + std::to_string(page.number + 1) +
            ">次を表示</a></div>\n";
  }
  html += "</div>\n<!--/[BodyMainAreaMain]-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kDiaryList{"/list_diary.pl", &RenderDiaryList};

}  // namespace
}  // namespace standin
