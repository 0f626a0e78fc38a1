// "/list_bookmark.pl?kind=friend&page=N": the favourite users a page at a time, each with how
// long ago they last logged in; the next-page link while more remain.
#include <chrono>
#include <cstddef>
#include <string>

#include "tools/standin/Favourites.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

// Turns a LocalTime into a minute-precision time point with no time zone applied. Seconds are
// dropped, and both arguments of LastLoginText pass through here alike.
std::chrono::sys_time<std::chrono::minutes> Moment(const platform::LocalTime& time) {
  using namespace std::chrono;
  const sys_days day = year_month_day(year(time.year), month(static_cast<unsigned>(time.month)),
                                      std::chrono::day(static_cast<unsigned>(time.day)));
  return day + hours(time.hour) + minutes(time.minute);
}

Reply RenderFavourites(Model& model, const Request& request) {
  const Favourites& favourites = model.Part<Favourites>();
  // PageOfList chooses the slice [first, end) of the list for the requested page and whether more
  // remain.
  const ListPage page = PageOfList(request, favourites.users.size(), kFavouritesPerPage);
  const platform::LocalTime now = platform::Now();
  std::string html = PageStart("お気に入りユーザー");
  html +=
      "<div id=\"bodyArea\">\n<h3>お気に入りユーザー一覧 (" + std::to_string(favourites.users.size()) + "件)</h3>\n";
  html += "<ul class=\"bookmarkList\">\n";
  // Only the users on this page are listed; the heading above counts all of them.
  for (std::size_t i = page.first; i < page.end; ++i) {
    const Favourite& user = favourites.users[i];
    html += "<li><a href=\"show_friend.pl?id=" + std::to_string(user.userId) + "\" class=\"name\">" +
            EscapeHtml(user.name) + "</a><span>&nbsp;<span>(" + LastLoginText(user.lastLogin, now) +
            ")</span></span></li>\n";
  }
  html += "</ul>\n";
  if (page.more) {
    // Links to the page number after the current one.
    html += "<div class=\"pageNavi\"><a href=\"list_bookmark.pl?page=" + std::to_string(page.number + 1) +
            "&kind=friend\">次を表示</a></div>\n";
  }
  html += "</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kFavourites{"/list_bookmark.pl", &RenderFavourites};

}  // namespace

// Thresholds are inclusive: exactly 60 minutes gives "1時間以内", 61 minutes gives "24時間以内", and 73
// hours gives "3日以上". A login later than now also falls in the first case.
std::string LastLoginText(const platform::LocalTime& when, const platform::LocalTime& now) {
  const auto ago = Moment(now) - Moment(when);
  if (ago <= std::chrono::hours(1)) return "1時間以内";
  if (ago <= std::chrono::hours(24)) return "24時間以内";
  if (ago <= std::chrono::hours(72)) return "3日以内";
  return "3日以上";
}

}  // namespace standin
