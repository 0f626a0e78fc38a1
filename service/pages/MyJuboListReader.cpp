/*
 * Reads the whole friend list by following next-page links. ReadMyJuboList fetches page 1 and then
 * each page that the previous page names. It waits 1000 ms between fetches and stops when a page
 * names no next page or after kMaxMyJuboListPages pages. ParseMyJuboList appends friends by
 * pairing each friend link's id with the name line that follows it, and it reads each page to the
 * end.
 */
#include "service/pages/MyJuboListReader.h"

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "platform/Sleeper.h"
#include "service/http/PageChecks.h"
#include "service/http/Session.h"
#include "service/pages/ListPageTexts.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

#include <boost/regex.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace jubo {
namespace {

struct Page {
  std::string pathPrefix = "/list_friend_simple.pl?page=";
  std::string pathSuffix = "&sort=id&tag_id=all";
  std::wstring listMarker = L"<div id=\"friendList\"";
  LinePattern name{LR"re(<p>([^<]+)\(([0-9]+)\)</p>)re"};
  LinePattern link{LR"re(<a href="show_friend\.pl\?id=([0-9]+)")re"};
  LinePattern nextPage{
      LR"re(<[aA] [hH][rR][eE][fF]="list_friend_simple\.pl\?page=([0-9]+)&sort=id&tag_id=all">次を表示</[aA]>)re"};
};

const Page& GetPage() { return NeverDestroyed<Page>(); }

}  // namespace

void ReadMyJuboList(const CAccount& account, std::vector<MyJubo>& friends) {
  const Page& page = GetPage();
  friends.clear();
  friends.reserve(1001);
  int number = 1;
  // The loop ends when number is 0, meaning no next-page link was found, or when the page limit is
  // reached. At the limit the list read so far is kept and no error is raised.
  for (int pagesRead = 0; number != 0 && pagesRead < kMaxMyJuboListPages; ++pagesRead) {
    // The pause comes before every fetch except the first.
    if (pagesRead > 0) platform::Sleep(std::chrono::milliseconds(1000));
    const std::unique_ptr<CLineStream> stream =
        CSession::ReadPage(account, page.pathPrefix + IntToStdString(number) + page.pathSuffix);
    // A first page without the list is a user without friends; a later one, announced by its
    // predecessor, is a page the service could not show.
    if (!ParseMyJuboList(friends, *stream, number) && pagesRead > 0) throw kMyJuboListIncompleteText;
  }
}

bool ParseMyJuboList(std::vector<MyJubo>& friends, CLineStream& stream, int& nextPage) {
  const Page& page = GetPage();
  nextPage = 0;
  if (!ContainsLine(stream, page.listMarker)) return false;

  int userId = 0;  // of the last friend link, for the name that follows it
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    // The name test runs before the link test, so a line holding both takes the id of an earlier
    // link. A name that no link precedes is stored with id 0.
    if (SearchLine(line, match, page.name)) {
      friends.emplace_back(userId, match[1].str());
      // Clearing the id keeps one link from being paired with two names.
      userId = 0;
    }
    if (SearchLine(line, match, page.link)) {
      userId = CapturedNumber(match[1]);
    } else if (SearchLine(line, match, page.nextPage)) {
      // Several links leave nextPage at the last one found.
      nextPage = CapturedNumber(match[1]);
    }
  }
  return true;
}

}  // namespace jubo
