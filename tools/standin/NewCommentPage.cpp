// "/new_comment.pl": the diaries the account has commented on, newest comment first, each
// under its date with its comment count.
#include <string>

#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

Reply RenderNewComments(Model& model, const Request&) {
  std::string html = PageStart("最近コメントした日記");
  html += "<div id=\"bodyArea\">\n<!--[NewCommentArea]-->\n<dl class=\"newCommentList\">\n";
  for (const CommentedDiary& d : model.Part<CommentedDiaries>().entries) {
    const std::string count = std::to_string(d.commentCount);
    html += "<dt>" + DateText(d.lastComment) + "&nbsp;" + TimeText(d.lastComment) + "</dt>\n";
    html += "<dd><a href=\"view_diary.pl?id=" + std::to_string(d.id) + "&owner_id=" + std::to_string(d.ownerId) +
            "&comment_count=" + count + "\">" + EscapeHtml(d.title) + "(" + count + ")</a>&nbsp;(" +
            EscapeHtml(d.ownerName) + ")</dd>\n";
  }
  html += "</dl>\n<!--/[NewCommentArea]-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

const PageRegistration kNewComments{"/new_comment.pl", &RenderNewComments};

}  // namespace
}  // namespace standin
