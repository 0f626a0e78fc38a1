/*
 * Fetches one page of the newest-posts list and turns each listed post into a DetailTopic.
 * ReadNewTopicList builds the page's path from the page number, reads it through CSession and
 * hands the stream to ParseNewTopicList. The parser skips to the start marker and then reads line
 * by line. A date line sets the date of the post being built, and a post line completes that post
 * and appends it. A next-page link records the next page's number, and the end marker stops the
 * scan. All patterns live in one Page object that GetPage hands out.
 */
#include "service/pages/NewTopicListReader.h"

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "service/text/LineSearch.h"
#include "service/http/PageChecks.h"
#include "service/text/PageNumber.h"
#include "service/http/Session.h"

#include <boost/regex.hpp>

#include <string>

namespace jubo {
namespace {

struct Page {
  std::string pathPrefix = "/new_bbs.pl?page=";
  std::wstring startMarker = L"<!--[NewBbsArea]-->";
  std::wstring endMarker = L"<!--/[NewBbsArea]-->";
  // The five captures are year, month, day, hour and minute, in the order the parser passes them
  // to DateTime.
  LinePattern date{LR"re(([0-9]+)年([0-9]+)月([0-9]+)日&nbsp;([0-9]+):([0-9]+)</dt>)re"};
  // Tried in this order; the index is the post's kind.
  LinePattern posts[3] = {
      LinePattern(
          LR"re(<a href="view_bbs\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+)\([0-9]+\)</a> \((.+)\)</dd>$)re"),
      LinePattern(
          LR"re(<a href="view_event\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+)\([0-9]+\)</a> \((.+)\)</dd>$)re"),
      LinePattern(
          LR"re(<a href="view_enquete\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+)\([0-9]+\)</a> \((.+)\)</dd>$)re"),
  };
  // Capture 1 is the number of the next page, which the parser reports through nextPage.
  LinePattern nextPage{LR"re(<a href="new_bbs\.pl\?page=([0-9]+)">次を表示</a>)re"};
};

// Never destroyed: a worker left running at exit may still be reading a page.
const Page& GetPage() { return NeverDestroyed<Page>(); }

// Fills the post's fields from a match of one of the post patterns.
void TakePost(const boost::wsmatch& match, std::int8_t kind, DetailTopic& post) {
  // All three post patterns capture the same five groups in the same order, so one routine serves
  // every kind; the number in parentheses inside the link is matched but not captured.
  post.topicId = CapturedNumber(match[1]);
  post.commentCount = CapturedNumber(match[2]);
  post.communityId = CapturedNumber(match[3]);
  post.title = match[4].str();
  post.communityName = match[5].str();
  post.kind = kind;
}

}  // namespace

void ReadNewTopicList(const CAccount& account, std::vector<DetailTopic>& posts, int& page) {
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, GetPage().pathPrefix + IntToStdString(page));
  ParseNewTopicList(*stream, posts, page);
}

void ParseNewTopicList(CLineStream& stream, std::vector<DetailTopic>& posts, int& nextPage) {
  const Page& page = GetPage();
  // Reset before the start-marker check, so a page without the list reports no next page.
  nextPage = 0;
  if (!ContainsLine(stream, page.startMarker)) return;
  std::wstring line;

  // Post is reset after each append, so a date read from a date line is kept only until the next
  // post is appended.
  DetailTopic post;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, page.date)) {
      post.date = DateTime(CapturedNumber(match[1]), CapturedNumber(match[2]), CapturedNumber(match[3]),
                           CapturedNumber(match[4]), CapturedNumber(match[5]));
      continue;
    }
    bool found = false;
    // The loop stops at the first pattern that matches, so a line yields at most one post and its
    // kind is the index of that pattern.
    for (std::int8_t kind = DetailTopic::kTopic; kind <= DetailTopic::kQuestionnaire && !found; ++kind) {
      if (SearchLine(line, match, page.posts[kind])) {
        TakePost(match, kind, post);
        posts.push_back(post);
        post = DetailTopic();
        found = true;
      }
    }
    if (found) continue;
    if (SearchLine(line, match, page.nextPage)) {
      nextPage = CapturedNumber(match[1]);
      continue;
    }
    // Reaching the end of the stream without this marker also ends the parse, keeping the posts
    // already appended.
    if (LineHasMarker(line, page.endMarker)) return;
  }
}

}  // namespace jubo
