// "/home.pl": the member's home page. Its profile, counter and update blocks carry the
// markers, date lines and entry lines that the client reads; entries of today show their
// time only, and every other entry of a section is written over several lines, as the
// service writes long entries.
#include "platform/Clock.h"
#include "service/http/ImageHost.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/Counters.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"
#include "tools/standin/Profile.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace standin {
namespace {

// Entries the page shows per section.
constexpr std::size_t kEntriesPerSection = 5;

// The prefix of every image address on the page, over plain http.
const std::string kImageUrl = "http://" + std::string(jubo::kImageHost);

// The photo address and the profile link come from model.userId. The counts shown are the
// profile's own fields, not list sizes.
std::string ProfileBlock(const Model& model, const Profile& profile) {
  const std::string id = std::to_string(model.userId);
  std::string html =
      "<div id=\"bodySide\">\n"
      "<!--[myProfile]-->\n"
      "<div id=\"myProfile\">\n"
      "<div class=\"photo\"><a href=\"show_profile.pl?id=" + id + "\"><img src=\"" + kImageUrl +
      "/photo/member/" + id + "_1.jpg\" alt=\"\" width=\"120\" height=\"120\" /></a></div>\n"
      "<p class=\"name\">" + EscapeHtml(model.nickname) + "</p>\n";
  // The badge is written only for premium profiles.
  if (profile.premium) {
    html += "<p class=\"premium\"><img src=\"" + kImageUrl +
            "/img/basic/icon/jubo_premium001.gif\" alt=\"jubo premium\" width=\"94\" height=\"18\" /></p>\n";
  }
  html += "<ul class=\"profileNav\">\n"
          "<li><a href=\"list_friend.pl\">マイジュボ(" + std::to_string(profile.friendCount) + "人)</a></li>\n"
          "<li><a href=\"list_community.pl\">参加コミュニティ(" + std::to_string(profile.communityCount) +
          "件)</a></li>\n"
          "<li><a href=\"list_diary.pl\">日記</a></li>\n"
          "</ul>\n"
          "</div>\n"
          "<!--/[myProfile]-->\n"
          "</div>\n";
  return html;
}

std::string CounterLine(const char* itemClass, const char* page, int count, const std::string& text) {
  // A count of zero or less yields no line at all. The ul is still written even when every counter
  // is zero.
  if (count <= 0) return {};
  return std::string("<li class=\"") + itemClass + "\"><a href=\"" + page + "\">" + text + "</a></li>\n";
}

std::string CounterBlock(const Counters& counters) {
  return "<!--[juboInfo]-->\n"
         "<div id=\"juboInfo\">\n"
         "<ul class=\"infoList\">\n" +
         CounterLine("message", "list_message.pl", counters.newMessages,
                     "新着メッセージが" + std::to_string(counters.newMessages) + "件あります！") +
         CounterLine("comment", "list_diary.pl", counters.diariesWithNewComments,
                     std::to_string(counters.diariesWithNewComments) + "件の日記に対して新着コメントがあります！") +
         CounterLine("album", "list_album.pl", counters.newAlbumComments,
                     "新着アルバムコメントが" + std::to_string(counters.newAlbumComments) + "件あります！") +
         CounterLine("video", "list_video.pl", counters.newVideoComments,
                     "新着動画コメントが" + std::to_string(counters.newVideoComments) + "件あります！") +
         "</ul>\n"
         "</div>\n"
         "<!--/[juboInfo]-->\n";
}

// The date line of an entry: its time only when it is of today.
std::string DateLine(const platform::LocalTime& when, const platform::LocalTime& now) {
  // An entry from 20 minutes ago shows its time, unless midnight fell in between, in which case it
  // shows month and day.
  if (SameDay(when, now)) return "<dt><span>" + TimeText(when) + "</span></dt>\n";
  return "<dt><span>" + MonthDayText(when) + "</span></dt>\n";
}

// Every section ends with a "more" link to its own list page.
std::string Section(const char* heading, const std::string& entries, const char* morePage) {
  return std::string("<div class=\"contents\">\n<h4>") + heading + "</h4>\n<dl class=\"updateList\">\n" + entries +
         "</dl>\n<div class=\"more\"><a href=\"" + morePage + "\">もっと見る</a></div>\n</div>\n";
}

template <class Entry, class Write>
std::string Entries(const std::vector<Entry>& entries, Write write) {
  std::string html;
  // At most five entries per section. Odd positions (the 2nd and 4th) are flagged to be written
  // over several lines.
  const std::size_t count = std::min(entries.size(), kEntriesPerSection);
  for (std::size_t i = 0; i < count; ++i) html += write(entries[i], i % 2 == 1);
  return html;
}

std::string FriendDiarySection(const FriendDiaries& diaries, const platform::LocalTime& now) {
  return Section("マイジュボ最新日記",
                 Entries(diaries.entries,
                         [&now](const FriendDiary& d, bool multiLine) {
                           const std::string link = "<a href=\"view_diary.pl?id=" + std::to_string(d.id) +
                                                    "&owner_id=" + std::to_string(d.ownerId) + "\">";
                           const std::string rest = EscapeHtml(d.title) + "</a> (" + EscapeHtml(d.ownerName) + ")";
                           // When multi-line, the opening link tag and the title with the owner go
                           // on separate lines inside the dd.
                           return DateLine(d.written, now) +
                                  (multiLine ? "<dd>" + link + "\n" + rest + "\n</dd>\n" : "<dd>" + link + rest + "</dd>\n");
                         }),
                 "new_friend_diary.pl");
}

std::string CommentedDiarySection(const CommentedDiaries& diaries, const platform::LocalTime& now) {
  return Section("最近コメントした日記",
                 Entries(diaries.entries,
                         [&now](const CommentedDiary& d, bool multiLine) {
                           const std::string count = std::to_string(d.commentCount);
                           const std::string link = "<a href=\"view_diary.pl?id=" + std::to_string(d.id) +
                                                    "&owner_id=" + std::to_string(d.ownerId) +
                                                    "&comment_count=" + count + "\">";
                           // The comment count appears both in the link's query and after the
                           // title.
                           const std::string title = EscapeHtml(d.title) + " (" + count + ")";
                           const std::string writer = "</a> (" + EscapeHtml(d.ownerName) + ")";
                           // When multi-line, the entry is split into link tag, title with count,
                           // and closing with owner, on three lines.
                           return DateLine(d.lastComment, now) +
                                  (multiLine ? "<dd>" + link + "\n" + title + "\n" + writer + "\n</dd>\n"
                                             : "<dd>" + link + title + writer + "</dd>\n");
                         }),
                 "new_comment.pl");
}

std::string CommunitySection(const CommunityPosts& posts, const platform::LocalTime& now) {
  return Section("参加コミュニティの最新書き込み",
                 Entries(posts.posts,
                         [&now](const CommunityPost& p, bool) {
                           const std::string count = std::to_string(p.commentCount);
                           // PostPage picks the target page from the post's kind; the id, comment
                           // count and community follow as query fields.
                           return DateLine(p.posted, now) + "<dd><a href=\"" + PostPage(p.kind) +
                                  "?id=" + std::to_string(p.id) + "&comment_count=" + count +
                                  "&comm_id=" + std::to_string(p.communityId) + "\">" + EscapeHtml(p.title) + " (" +
                                  count + ")</a> (" + EscapeHtml(p.communityName) + ")</dd>\n";
                         }),
                 "new_bbs.pl");
}

Reply RenderHome(Model& model, const Request&) {
  // Read once, so every date line on the page is compared with the same moment.
  const platform::LocalTime now = platform::Now();
  std::string page = PageStart("ホーム");
  page +=
      "<div id=\"header\">\n"
      "<p class=\"logo\"><a href=\"home.pl\"><img src=\"" + kImageUrl +
      "/img/basic/common/jubo_logo.gif\" alt=\"jubo\" width=\"120\" height=\"40\" /></a></p>\n"
      "<ul id=\"globalNav\">\n"
      "<li><a href=\"home.pl\">ホーム</a></li>\n"
      "<li><a href=\"show_log.pl\">あしあと</a></li>\n"
      "</ul>\n"
      "</div>\n"
      "<div id=\"bodyArea\">\n";
  // The profile block comes before bodyMain. The counter block and the three update sections then
  // follow inside it.
  page += ProfileBlock(model, model.Part<Profile>());
  page += "<div id=\"bodyMain\">\n";
  page += CounterBlock(model.Part<Counters>());
  page += "<!--[myjuboUpdate]-->\n<div id=\"myjuboUpdate\">\n";
  page += FriendDiarySection(model.Part<FriendDiaries>(), now);
  page += CommentedDiarySection(model.Part<CommentedDiaries>(), now);
  page += CommunitySection(model.Part<CommunityPosts>(), now);
  page += "</div>\n<!--/[myjuboUpdate]-->\n</div>\n</div>\n";
  page += PageEnd();
  return Reply::Page(page);
}

// Ties "/home.pl" to RenderHome through a namespace-scope PageRegistration object.
const PageRegistration kHome{"/home.pl", &RenderHome};

}  // namespace
}  // namespace standin
