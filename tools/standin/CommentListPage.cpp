// "/list_comment.pl": the newest comments on the account's own diary entries, newest first,
// each under its date with the entry's title and the commenter; every other entry is written
// over two lines, as the service writes long ones.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "tools/standin/OwnDiaries.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

struct Listed {
  const OwnDiary* diary;
  const DiaryComment* comment;
};

auto Key(const platform::LocalTime& t) { return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second); }

Reply RenderCommentList(Model& model, const Request&) {
  std::vector<Listed> listed;
  for (const OwnDiary& diary : model.Part<OwnDiaries>().entries) {
    for (const DiaryComment& comment : diary.comments) listed.push_back({&diary, &comment});
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return Key(a.comment->written) > Key(b.comment->written); });
  if (listed.size() > static_cast<std::size_t>(kListedComments)) listed.resize(kListedComments);

  const std::string owner = std::to_string(model.userId);
  std::string html = PageStart("コメント一覧");
  html += "<div id=\"bodyArea\">\n<!--[ListCommentArea]-->\n<dl class=\"commentList\">\n";
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Listed& entry = listed[i];
    html += "<dt>" + DateText(entry.comment->written) + "&nbsp;" + TimeText(entry.comment->written) + "</dt>\n";
    html += "<dd><a href=\"view_diary.pl?id=" + std::to_string(entry.diary->id) + "&owner_id=" + owner + "\">" +
            EscapeHtml(entry.diary->title);
    html += i % 2 == 1 ? "\n  " : "";
    html += "</a>&nbsp;(" + EscapeHtml(entry.comment->name) + ")</dd>\n";
  }
  html += "</dl>\n<!--/[ListCommentArea]-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kCommentList{"/list_comment.pl", &RenderCommentList};

}  // namespace
}  // namespace standin
