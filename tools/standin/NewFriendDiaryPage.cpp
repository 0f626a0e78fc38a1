// "/new_friend_diary.pl": the friends' newest diary entries, newest first, each under its date.
#include <string>

#include "tools/standin/FriendDiaries.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

// Renders every FriendDiaries entry in stored order on one page, without paging.
Reply RenderNewFriendDiaries(Model& model, const Request&) {
  std::string html = PageStart("マイジュボ最新日記");
  html += "<div id=\"bodyArea\">\n<!--[NewFriendDiaryArea]-->\n<dl class=\"newFriendDiaryList\">\n";
  // An empty part, created on first use, gives an empty list.
  for (const FriendDiary& d : model.Part<FriendDiaries>().entries) {
    html += "<dt>" + DateText(d.written) + "&nbsp;" + TimeText(d.written) + "</dt>\n";
    // The link carries both the diary id and its owner's id; the title and owner name are escaped,
    // while the numbers need no escaping.
    html += "<dd><a href=\"view_diary.pl?id=" + std::to_string(d.id) + "&owner_id=" + std::to_string(d.ownerId) +
            "\">" + EscapeHtml(d.title) + "</a> (" + EscapeHtml(d.ownerName) + ")</dd>\n";
  }
  html += "</dl>\n<!--/[NewFriendDiaryArea]-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kNewFriendDiaries{"/new_friend_diary.pl", &RenderNewFriendDiaries};

}  // namespace
}  // namespace standin
