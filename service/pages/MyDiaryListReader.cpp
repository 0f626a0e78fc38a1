/*
 * Reads one page of the user's own diary list. ReadMyDiaryList requests the page by number and
 * passes the stream, together with the DiaryList's fields, to ParseMyDiaryList. After the start
 * marker, the parser gathers title and date lines into a working item until a comment line
 * completes it, and it stops at the end marker.
 */
#include "service/pages/MyDiaryListReader.h"

#include <boost/regex.hpp>
#include <memory>
#include <string>

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "service/http/PageChecks.h"
#include "service/http/Session.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

namespace jubo {
namespace {

struct DiaryListPage {
  const std::string pathHead = "/list_diary.pl?page=";
  const std::wstring startMarker = L"<!--[BodyMainAreaMain]-->";
  const std::wstring endMarker = L"<!--/[BodyMainAreaMain]-->";
  const LinePattern title{
      LR"re(<a href="view_diary\.pl\?id=[0-9]+&owner_id=[0-9]+">(.+)</a><span><a href="edit_diary\.pl\?id=[0-9]+">編集する</a>)re"};
  const LinePattern comment{
      LR"re(<li><a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)\#[a-z]+">コメント（([0-9]+)）</a>)re"};
  const LinePattern date{LR"re(<dd>([0-9]+)年([0-9]+)月([0-9]+)日([0-9]+):([0-9]+)</dd>)re"};
  // In this link the href value is not quoted.
  const LinePattern nextPage{LR"re(<a href=list_diary\.pl\?page=([0-9]+)>次を表示</a>)re"};
};

const DiaryListPage& Page() { return NeverDestroyed<DiaryListPage>(); }

}  // namespace

void ReadMyDiaryList(const CAccount& account, DiaryList& list, int page) {
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, Page().pathHead + IntToStdString(page));
  ParseMyDiaryList(*stream, list.items, list.hasNext, list.ownId);
}

void ParseMyDiaryList(CLineStream& stream, std::vector<DiaryItem>& items, bool& hasNext, int& ownId) {
  const DiaryListPage& page = Page();
  items.clear();
  hasNext = false;
  // ownId stays 0 when the page holds no complete entry.
  ownId = 0;
  if (!ContainsLine(stream, page.startMarker)) return;

  DiaryItem working;
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    // The end marker is tested before the patterns, so nothing on its line is used. A next-page
    // link after it is not seen.
    if (LineHasMarker(line, page.endMarker)) return;
    if (SearchLine(line, match, page.title)) {
      working.title = match.str(1);
    } else if (SearchLine(line, match, page.comment)) {
      // A line with "view_diary.pl?id=77&owner_id=9#comment">コメント（3）" gives diary id 77, owner 9
      // and 3 comments.
      working.diaryId = CapturedNumber(match[1]);
      working.commentCount = CapturedNumber(match[3]);
      // Each entry overwrites ownId, so it ends as the owner of the last complete entry.
      ownId = CapturedNumber(match[2]);
      items.push_back(working);
      // The next entry starts from defaults, so an entry whose title or date line is missing keeps
      // the default values.
      working = DiaryItem();
    } else if (SearchLine(line, match, page.date)) {
      working.year = CapturedNumber(match[1]);
      working.month = CapturedNumber(match[2]);
      working.day = CapturedNumber(match[3]);
      working.hour = CapturedNumber(match[4]);
      working.minute = CapturedNumber(match[5]);
    } else if (SearchLine(line, match, page.nextPage)) {
      hasNext = true;
    }
  }
}

}  // namespace jubo
