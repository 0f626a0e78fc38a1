/*
 * Reads one page of the inbox list into rows. ReadInboxMessageList builds the page path from the
 * page number and passes the stream to ParseInboxMessageList. The parser skips to the list's start
 * marker, then gathers sender, state icon and subject lines into a working row until a date line
 * completes it, and stops at the end marker. The patterns live in one InboxPage that is built once
 * and never destroyed, and the state icons come from the shared StateMarkers.
 */
#include "service/pages/InboxListReader.h"

#include <boost/regex.hpp>
#include <memory>
#include <string>

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "service/http/PageChecks.h"
#include "service/http/Session.h"
#include "service/pages/MessageState.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

namespace jubo {
namespace {

struct InboxPage {
  // Joined around the number, page 3 gives "/list_message.pl?page=3&box=inbox".
  const std::string pathHead = "/list_message.pl?page=";
  const std::string pathTail = "&box=inbox";
  const std::wstring startMarker = L"<!--[messageListArea]-->";
  const std::wstring endMarker = L"<!--/messageListArea-->";
  const LinePattern sender{LR"re(<td class="sender">(.+)</td>)re"};
  // At a line's start (also after a CR or form feed within it): an indented date cell ends no row.
  const LinePattern date{LR"re(^<td class="date">([0-9]+)月([0-9]+)日<a id=)re"};
  const LinePattern subject{
      LR"re(<td class="subject"><[Aa] [Hh][Rr][Ee][Ff]="view_message\.pl\?id=([0-9a-f]+)&box=inbox&page=[0-9]+">(.+)</[Aa]>)re"};
  const LinePattern nextPage{LR"re(<a href="list_message\.pl\?page=([0-9]+)&box=inbox">次を表示<\/a>)re"};
  const std::wstring noSender = L"---";
};

const InboxPage& Page() { return NeverDestroyed<InboxPage>(); }

}  // namespace

void ReadInboxMessageList(const CAccount& account, std::vector<MessageListItem>& items, int page, bool& hasNext) {
  const std::unique_ptr<CLineStream> stream =
      CSession::ReadPage(account, Page().pathHead + IntToStdString(page) + Page().pathTail);
  ParseInboxMessageList(*stream, items, hasNext);
}

void ParseInboxMessageList(CLineStream& stream, std::vector<MessageListItem>& items, bool& hasNext) {
  const InboxPage& page = Page();
  const MessageStateMarkers& markers = StateMarkers();
  items.clear();
  hasNext = false;
  // Items are already cleared and hasNext is false here, so a page without the start marker yields
  // an empty list and no next page.
  if (!ContainsLine(stream, page.startMarker)) return;

  // A row's cells collect until its date cell, which completes it.
  MessageListItem row;
  // A row whose sender cell does not match keeps "---".
  row.sender = page.noSender;
  std::wstring line;
  boost::wsmatch match;
  // Each line takes only the first test that matches, so a sender line is never checked for the
  // end marker, an icon or a date.
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, page.sender)) {
      row.sender = match.str(1);
    } else if (LineHasMarker(line, page.endMarker)) {
      // A next-page link counts only if it comes before this marker.
      return;
    } else if (LineHasMarker(line, markers.opened)) {
      row.state = kMessageOpened;
    } else if (LineHasMarker(line, markers.unopened)) {
      row.state = kMessageUnopened;
    } else if (LineHasMarker(line, markers.replied)) {
      row.state = kMessageReplied;
    } else if (SearchLine(line, match, page.date)) {
      // A date cell such as 12月5日 gives the captures 12 and 5 for month and day.
      row.month = CapturedNumber(match[1]);
      row.day = CapturedNumber(match[2]);
      items.push_back(row);
      // The reset keeps a row from inheriting the state, subject or id of the one before. The
      // state goes back to 0, which is kMessageOpened, so a row without an icon reads as opened.
      row = MessageListItem();
      row.sender = page.noSender;
    } else if (SearchLine(line, match, page.subject)) {
      row.messageId = match.str(1);
      row.subject = match.str(2);
    } else if (SearchLine(line, match, page.nextPage)) {
      hasNext = true;
    }
  }
}

}  // namespace jubo
