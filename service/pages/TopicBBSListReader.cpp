/*
 * Reads the first topic-list page of one community into TopicSummary records. ReadTopicBBSList
 * builds the path from the community id and hands the stream to ParseTopicBBSList. The parser
 * clears the list, skips to the start marker and runs a small state machine. Heading lines fill
 * the title, date, comment count and author of the topic being built. The author line makes the
 * parser wait for the body's opening tag. Body lines are then converted to text and joined until
 * the closing tag, which appends the topic and starts a fresh one.
 */
#include "service/pages/TopicBBSListReader.h"

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "service/text/HtmlToText.h"
#include "service/text/LineSearch.h"
#include "service/http/PageChecks.h"
#include "service/text/PageNumber.h"
#include "service/http/Session.h"

#include <boost/regex.hpp>

#include <string>

namespace jubo {
namespace {

struct Page {
  std::string pathPrefix = "/list_bbs.pl?id=";
  std::string pathSuffix = "&type=bbs";
  std::wstring startMarker = L"<!--[BodyMainArea]-->";
  std::wstring endMarker = L"<!--/[BodyMainArea]-->";
  std::wstring bodyStart = L"<dd>";
  std::wstring bodyEnd = L"</dd>";
  LinePattern title{
      LR"re(<span class="titleSpan"><a href="view_bbs\.pl\?id=([0-9]+)&comm_id=([0-9]+)" class="title">(.+)</a>)re"};
  LinePattern date{LR"re(<span class="date">([0-9]+)年([0-9]+)月([0-9]+)日 ([0-9]+):([0-9]+)</span>)re"};
  LinePattern commentCount{LR"re(<em><a href="view_bbs\.pl\?id=[0-9]+&comm_id=[0-9]+">([0-9]+)</a></em>)re"};
  LinePattern author{LR"re(<a href="show_friend\.pl\?id=([0-9]+)">(.+)</a>)re"};
};

// Never destroyed: a worker left running at exit may still be reading a page.
const Page& GetPage() { return NeverDestroyed<Page>(); }

// kHeading reads heading fields, kWaitingForBody follows the author line, and kInBody collects
// body lines.
enum class State { kHeading, kWaitingForBody, kInBody };

}  // namespace

void ReadTopicBBSList(const CAccount& account, std::vector<TopicSummary>& topics, int communityId) {
  const Page& page = GetPage();
  const std::unique_ptr<CLineStream> stream =
      CSession::ReadPage(account, page.pathPrefix + IntToStdString(communityId) + page.pathSuffix);
  ParseTopicBBSList(*stream, topics);
}

void ParseTopicBBSList(CLineStream& stream, std::vector<TopicSummary>& topics) {
  const Page& page = GetPage();
  topics.clear();
  if (!ContainsLine(stream, page.startMarker)) return;
  std::wstring line;

  TopicSummary topic;
  State state = State::kHeading;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    // Inside a body no heading pattern is tried, so a body line that looks like a title is kept as
    // text.
    if (state == State::kInBody) {
      if (LineHasMarker(line, page.bodyEnd)) {
        topics.push_back(topic);
        topic = TopicSummary();
        state = State::kHeading;
      } else {
        // Lines are joined with no separator between them.
        HtmlToText(line);  // each body line by itself
        topic.body += line;
      }
      continue;
    }
    // An opening tag only counts after the author line. While waiting for it, the heading patterns
    // below still apply to other lines.
    if (state == State::kWaitingForBody && LineHasMarker(line, page.bodyStart)) {
      state = State::kInBody;  // the rest of the "<dd>" line is not part of the body
      continue;
    }
    // Heading fields may come in any order; only the author line moves the state forward. A topic
    // without a body block is never appended, and its fields stay until a later heading line
    // overwrites them.
    if (SearchLine(line, match, page.title)) {
      topic.topicId = CapturedNumber(match[1]);
      topic.communityId = CapturedNumber(match[2]);
      topic.title = match[3].str();
    } else if (SearchLine(line, match, page.date)) {
      topic.date = DateTime(CapturedNumber(match[1]), CapturedNumber(match[2]), CapturedNumber(match[3]),
                            CapturedNumber(match[4]), CapturedNumber(match[5]));
    } else if (SearchLine(line, match, page.commentCount)) {
      topic.commentCount = CapturedNumber(match[1]);
    } else if (SearchLine(line, match, page.author)) {
      topic.authorId = CapturedNumber(match[1]);
      topic.authorName = match[2].str();
      state = State::kWaitingForBody;
    } else if (LineHasMarker(line, page.endMarker)) {
      return;
    }
  }
}

}  // namespace jubo
