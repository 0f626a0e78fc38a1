/*
 * Reads one page of favourite users with their last-login text. ReadLastLoginTimes clears hasNext,
 * requests the page by number and passes the stream to ParseLastLoginTimes. The parser skips to
 * the heading that carries the count, then takes every entry line up to the end of the stream.
 */
#include "service/pages/LastLoginReader.h"

#include <boost/regex.hpp>
#include <memory>
#include <string>

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "service/http/Session.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

namespace jubo {
namespace {

struct BookmarkPage {
  const std::string pathHead = "/list_bookmark.pl?kind=friend&page=";
  const LinePattern heading{LR"re(<h3>お気に入りユーザー一覧 \([0-9]+件\)</h3>)re"};
  const LinePattern entry{
      LR"re(<a href="show_friend\.pl\?id=([0-9]+)" class="name">(.+)</a><span>&nbsp;<span>\((.+(以内|以上))\)</span></span>)re"};
  const LinePattern nextPage{LR"re(<a href="list_bookmark\.pl\?page=[0-9]+&kind=friend">次を表示<\/a>)re"};
};

const BookmarkPage& Page() { return NeverDestroyed<BookmarkPage>(); }

}  // namespace

void ReadLastLoginTimes(const CAccount& account, std::vector<LastLoginTime>& list, int page, bool& hasNext) {
  // ParseLastLoginTimes only ever sets hasNext, so this is the line that resets it for callers of
  // the reader.
  hasNext = false;
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, Page().pathHead + IntToStdString(page));
  ParseLastLoginTimes(*stream, list, hasNext);
}

void ParseLastLoginTimes(CLineStream& stream, std::vector<LastLoginTime>& list, bool& hasNext) {
  const BookmarkPage& page = Page();
  list.clear();
  std::wstring line;
  boost::wsmatch match;
  bool headingSeen = false;
  while (!headingSeen && stream.GetLine(line)) headingSeen = SearchLine(line, match, page.heading);
  if (!headingSeen) return;

  while (stream.GetLine(line)) {
    if (SearchLine(line, match, page.entry)) {
      LastLoginTime user;
      user.userId = CapturedNumber(match[1]);
      user.name = match.str(2);
      // The third capture keeps the suffix: "(1日以内)" gives "1日以内".
      user.lastLogin = match.str(3);
      list.push_back(std::move(user));
    } else if (SearchLine(line, match, page.nextPage)) {
      hasNext = true;
    }
  }
}

}  // namespace jubo
