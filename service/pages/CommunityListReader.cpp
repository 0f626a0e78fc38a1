/*
 * Reads a user's community list page by page through the login-aware page access.
 * ReadCommunityList puts the placeholder first, requests page 1, then follows the page number that
 * ParseCommunityList takes from each page's next-page link until a page names none or the page
 * limit is reached. ParseCommunityList collects a community's managed flag, name and member count
 * from the lines before its link line and appends the item when that link line appears.
 */
#include "service/pages/CommunityListReader.h"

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
  std::string pathPrefix = "/list_community.pl?page=";
  std::string userParameter = "&id=";
  std::wstring startMarker = L"<!--[MessageArea]-->";
  std::wstring endMarker = L"<!--/[BodyMainArea]-->";
  std::wstring managedMarker = L"<div class=\"iconState03\"";
  LinePattern name{LR"re(</div><span>([^<]+)\(([0-9]+)\)</span>)re"};
  LinePattern link{LR"re(<a href="view_community\.pl\?id=([0-9]+)" style="background\: url\((.+)\); )re"};
  LinePattern nextPage{
      LR"re(<[aA] [hH][rR][eE][fF]="list_community\.pl\?page=([0-9]+)&id=([0-9]+)">次を表示</[aA]>)re"};
};

const Page& GetPage() { return NeverDestroyed<Page>(); }

}  // namespace

void ReadCommunityList(const CAccount& account, int userId, CCommunityList& communities) {
  const Page& page = GetPage();
  communities.items.clear();
  // Room for the placeholder and a thousand communities; more still fit, the vector just grows.
  communities.items.reserve(1001);
  communities.items.emplace_back(0, false);
  int number = 1;
  // number becomes 0 when a page has no next-page link or no list at all, since ParseCommunityList
  // resets it first; that ends the loop.
  for (int pagesRead = 0; number != 0 && pagesRead < kMaxCommunityListPages; ++pagesRead) {
    // The pause comes between requests, never before the first.
    if (pagesRead > 0) platform::Sleep(std::chrono::milliseconds(1000));
    const std::unique_ptr<CLineStream> stream = CSession::ReadPage(
        account, page.pathPrefix + IntToStdString(number) + page.userParameter + IntToStdString(userId));
    // A first page without the list is a user without communities; a later one, announced
    // by its predecessor, is a page the service could not show.
    if (!ParseCommunityList(communities, *stream, number) && pagesRead > 0) throw kCommunityListIncompleteText;
  }
}

bool ParseCommunityList(CCommunityList& communities, CLineStream& stream, int& nextPage) {
  const Page& page = GetPage();
  nextPage = 0;
  if (!ContainsLine(stream, page.startMarker)) return false;

  bool managed = false;
  std::wstring name;
  int memberCount = 0;
  std::wstring line;
  boost::wsmatch match;
  // managed, name and memberCount carry over from earlier lines into the next link's item and are
  // then reset, so a community without a name line gets an empty name and count 0.
  while (stream.GetLine(line)) {
    if (LineHasMarker(line, page.managedMarker)) managed = true;
    if (SearchLine(line, match, page.name)) {
      name = match[1].str();
      memberCount = CapturedNumber(match[2]);
    }
    if (SearchLine(line, match, page.link)) {
      CommunityItem item(CapturedNumber(match[1]), match[2].str(), managed);
      item.name = std::move(name);
      item.memberCount = memberCount;
      communities.items.push_back(std::move(item));
      managed = false;
      name.clear();
      memberCount = 0;
    } else if (SearchLine(line, match, page.nextPage)) {
      nextPage = CapturedNumber(match[1]);
    } else if (LineHasMarker(line, page.endMarker)) {
      break;
    }
  }
  return true;
}

}  // namespace jubo
