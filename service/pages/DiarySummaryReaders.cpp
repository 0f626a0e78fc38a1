#include "service/pages/DiarySummaryReaders.h"

#include <boost/regex.hpp>
#include <memory>
#include <string>

#include "common/NeverDestroyed.h"
#include "service/http/PageChecks.h"
#include "service/http/Session.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

namespace jubo {
namespace {

// Never destroyed, as the pages below: a worker left running at exit may still be reading a page.
struct DateLine {
  const LinePattern pattern{LR"re(([0-9]+)年([0-9]+)月([0-9]+)日&nbsp;([0-9]+):([0-9]+)</dt>)re"};
};

struct CommentListPage {
  const std::string path = "/list_comment.pl";
  const std::wstring startMarker = L"<!--[ListCommentArea]-->";
  const std::wstring endMarker = L"<!--/[ListCommentArea]-->";
  const LinePattern oneLine{
      LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)</a>&nbsp;\((.+)\)</dd>)re"};
  const LinePattern head{LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)$)re"};
  const LinePattern tail{LR"re(.+</a>&nbsp;\((.+)\)</dd>)re"};
};

struct DiaryResListPage {
  const std::string path = "/new_comment.pl";
  const std::wstring startMarker = L"<!--[NewCommentArea]-->";
  const std::wstring endMarker = L"<!--/[NewCommentArea]-->";
  const LinePattern entry{
      LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)&comment_count=([0-9]+)">(.+)\(([0-9]+)\)</a>&nbsp;\((.+)\)</dd>)re"};
};

struct NewFriendDiaryPage {
  const std::string path = "/new_friend_diary.pl";
  const std::wstring startMarker = L"<!--[NewFriendDiaryArea]-->";
  const std::wstring endMarker = L"<!--/[NewFriendDiaryArea]-->";
  const LinePattern entry{LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)</a> \((.+)\))re"};
};

// The text of a group that runs to the end of its line, without the line's CR.
std::wstring ToLineEnd(const boost::wssub_match& group) {
  std::wstring text = group.str();
  if (!text.empty() && text.back() == L'\r') text.pop_back();
  return text;
}

// The diary link's two numbers: groups 1 and 2 of every entry shape that starts with it.
void TakeLink(const boost::wsmatch& match, DiarySummary& working) {
  working.diaryId = CapturedNumber(match[1]);
  working.ownerId = CapturedNumber(match[2]);
}

// The shared scheme: skip to the start marker; then each line is a date, one of the page's
// entry shapes (tried by entry(line, working) until one takes the line; true when it
// completes an entry), or else, when it holds the end marker, the end.
template <class Entry>
void ParseSummaries(CLineStream& stream, std::vector<DiarySummary>& list, const std::wstring& startMarker,
                    const std::wstring& endMarker, Entry entry) {
  list.clear();
  if (!ContainsLine(stream, startMarker)) return;
  DiarySummary working;
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, NeverDestroyed<DateLine>().pattern)) {
      working.date = DateTime(CapturedNumber(match[1]), CapturedNumber(match[2]), CapturedNumber(match[3]),
                              CapturedNumber(match[4]), CapturedNumber(match[5]));
      continue;
    }
    bool completed = false;
    if (entry(line, match, working, completed)) {
      if (completed) {
        list.push_back(working);
        working = DiarySummary();  // a date applies to the next entry only
      }
      continue;
    }
    if (LineHasMarker(line, endMarker)) return;
  }
}

}  // namespace

void ParseCommentList(CLineStream& stream, std::vector<DiarySummary>& list) {
  const CommentListPage& page = NeverDestroyed<CommentListPage>();
  ParseSummaries(stream, list, page.startMarker, page.endMarker,
                 [&page](const std::wstring& line, boost::wsmatch& match, DiarySummary& working, bool& completed) {
                   // The one-line shape first: the head would take a one-line entry too.
                   if (SearchLine(line, match, page.oneLine)) {
                     TakeLink(match, working);
                     working.title = match.str(3);
                     working.nickname = match.str(4);
                     completed = true;
                     return true;
                   }
                   if (SearchLine(line, match, page.head)) {
                     TakeLink(match, working);
                     working.title = ToLineEnd(match[3]);
                     return true;
                   }
                   if (SearchLine(line, match, page.tail)) {
                     working.nickname = match.str(1);
                     completed = true;
                     return true;
                   }
                   return false;
                 });
}

void ParseDiaryResList(CLineStream& stream, std::vector<DiarySummary>& list) {
  const DiaryResListPage& page = NeverDestroyed<DiaryResListPage>();
  ParseSummaries(stream, list, page.startMarker, page.endMarker,
                 [&page](const std::wstring& line, boost::wsmatch& match, DiarySummary& working, bool& completed) {
                   if (!SearchLine(line, match, page.entry)) return false;
                   TakeLink(match, working);
                   working.commentCount = CapturedNumber(match[3]);
                   working.title = match.str(4);  // without the count the link text ends in
                   working.nickname = match.str(6);
                   completed = true;
                   return true;
                 });
}

void ParseNewFriendDiaryList(CLineStream& stream, std::vector<DiarySummary>& list) {
  const NewFriendDiaryPage& page = NeverDestroyed<NewFriendDiaryPage>();
  ParseSummaries(stream, list, page.startMarker, page.endMarker,
                 [&page](const std::wstring& line, boost::wsmatch& match, DiarySummary& working, bool& completed) {
                   if (!SearchLine(line, match, page.entry)) return false;
                   TakeLink(match, working);
                   working.title = match.str(3);
                   working.nickname = match.str(4);
                   completed = true;
                   return true;
                 });
}

void ReadCommentList(const CAccount& account, std::vector<DiarySummary>& list) {
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, NeverDestroyed<CommentListPage>().path);
  ParseCommentList(*stream, list);
}

void ReadDiaryResList(const CAccount& account, std::vector<DiarySummary>& list) {
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, NeverDestroyed<DiaryResListPage>().path);
  ParseDiaryResList(*stream, list);
}

void ReadNewFriendDiaryList(const CAccount& account, std::vector<DiarySummary>& list) {
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, NeverDestroyed<NewFriendDiaryPage>().path);
  ParseNewFriendDiaryList(*stream, list);
}

}  // namespace jubo
