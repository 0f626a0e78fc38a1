// "/show_log.pl?page=N": the visitors, newest first, a page at a time, under the total
// access count; the next-page link while more remain.
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"
#include "tools/standin/Visitors.h"

#include <cstddef>
#include <string>

namespace standin {
namespace {

Reply RenderVisitors(Model& model, const Request& request) {
  const Visitors& visitors = model.Part<Visitors>();
  const ListPage page = PageOfList(request, visitors.visits.size(), kVisitsPerPage);

  std::string html = PageStart("あしあと");
  html += "<div id=\"bodyArea\">\n<h2>あしあと</h2>\n";
  // The blanks are ideographic spaces and the colon is full-width, as the service writes them.
  html += "<p>総アクセス数　：　<strong>" + std::to_string(visitors.totalAccesses) + "</strong></p>\n";
  html += "<ul class=\"logList\">\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const Visit& visit = visitors.visits[i];
    html += "<li><span class=\"date\">" + MonthDayText(visit.when) + " " +
            TimeText(visit.when) + "</span><span class=\"name\"><a href=\"show_friend.pl?id=" +
            std::to_string(visit.userId) + "\">" + EscapeHtml(visit.name) + "</a></span></li>\n";
  }
  html += "</ul>\n";
  if (page.more) {
    html += "<div class=\"pageNav\"><a href=\"show_log.pl?page=" + std::to_string(page.number + 1) + "\">次を表示</a></div>\n";
  }
  html += "</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kVisitors{"/show_log.pl", &RenderVisitors};

}  // namespace
}  // namespace standin
