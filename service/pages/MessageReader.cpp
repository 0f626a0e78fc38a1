/*
 * Reads the ids of unopened messages and single message pages. ParseNewMessageList walks the list
 * page, tracks the state of the latest icon line, and keeps the links seen while that state is
 * unopened. ReadMessage checks the id, reads the message page, and lets ParseMessage fill a reset
 * record. ParseMessage uses a three-phase scan: before the sender, after the sender, and inside
 * the body up to the form buttons. The patterns live in one MessagePages that is built once.
 */
#include "service/pages/MessageReader.h"

#include <boost/regex.hpp>
#include <memory>

#include "common/NeverDestroyed.h"
#include "service/http/Session.h"
#include "service/pages/HexId.h"
#include "service/pages/MessageState.h"
#include "service/text/HtmlToText.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

namespace jubo {
namespace {

struct MessagePages {
  const std::string unreadListPath = "/list_message.pl";
  const std::string messagePathHead = "/view_message.pl?id=";
  const std::string messagePathTail = "&box=inbox";
  const LinePattern messageLink{
      LR"re(<a [Hh][Rr][Ee][Ff]="view_message\.pl\?id=([0-9a-f]+)&box=inbox&page=[0-9]+">)re"};
  const LinePattern sender{LR"re(<a [Hh][Rr][Ee][Ff]="show_friend\.pl\?id=([0-9]+)">(.*)<\/a>)re"};
  const LinePattern date{LR"re(<dd>([0-9]+)年([0-9]+)月([0-9]+)日 ([0-9]+)時([0-9]+)分</dd>)re"};
  const LinePattern subject{LR"re(<h3>(.+)</h3>)re"};
  const LinePattern bodyStart{LR"re(<div id="message_body" class="messageDetailBody FANCYURL_EMBED">(.+)$)re"};
  const std::wstring bodyEnd = L"<div class=\"formButtons01\">";
};

const MessagePages& Pages() { return NeverDestroyed<MessagePages>(); }

// Only kSenderSeen accepts the body start. Only kInBody skips every other pattern and ends at
// bodyEnd.
enum class Phase { kBeforeSender, kSenderSeen, kInBody };

}  // namespace

void ReadNewMessageList(const CAccount& account, std::vector<std::wstring>& ids) {
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, Pages().unreadListPath);
  ParseNewMessageList(*stream, ids);
}

void ParseNewMessageList(CLineStream& stream, std::vector<std::wstring>& ids) {
  const MessageStateMarkers& markers = StateMarkers();
  ids.clear();
  // The state of the nearest line with an icon carries over to the links that follow it.
  MessageState state = kMessageOpened;
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (LineHasMarker(line, markers.opened)) {
      state = kMessageOpened;
    } else if (LineHasMarker(line, markers.unopened)) {
      state = kMessageUnopened;
    } else if (LineHasMarker(line, markers.replied)) {
      state = kMessageReplied;
    }
    // The icon test runs first on the same line, so a link that shares a line with an icon takes
    // that icon's state. Ids are not deduplicated, so a link that appears twice is added twice.
    if (state == kMessageUnopened && SearchLine(line, match, Pages().messageLink)) ids.push_back(match.str(1));
  }
}

void ReadMessage(const CAccount& account, const std::string& messageId, ReceiveMessage& message) {
  // The id is checked before any request is made.
  RequireHexId(messageId, kBadMessageIdText);
  const std::unique_ptr<CLineStream> stream =
      CSession::ReadPage(account, Pages().messagePathHead + messageId + Pages().messagePathTail);
  ParseMessage(*stream, message);
  // The id is set after parsing because ParseMessage resets the whole record, id included.
  message.messageId = messageId;
}

void ParseMessage(CLineStream& stream, ReceiveMessage& message) {
  const MessagePages& page = Pages();
  message = ReceiveMessage();
  Phase phase = Phase::kBeforeSender;
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (phase == Phase::kInBody) {
      // The end line itself is not added. If the stream ends without it, the body holds everything
      // read after the start.
      if (LineHasMarker(line, page.bodyEnd)) return;
      HtmlToText(line);
      // Lines are appended as HtmlToText leaves them, and no separator is added here.
      message.body += line;
      continue;
    }
    // The line that opens the body belongs to the body whatever it holds.
    if (phase == Phase::kSenderSeen && SearchLine(line, match, page.bodyStart)) {
      // Only the text after the opening div on that line becomes the first piece of the body.
      std::wstring piece = match.str(1);
      HtmlToText(piece);
      message.body += piece;
      phase = Phase::kInBody;
    } else if (SearchLine(line, match, page.sender)) {
      message.senderId = CapturedNumber(match[1]);
      message.senderName = match.str(2);
      phase = Phase::kSenderSeen;
    } else if (SearchLine(line, match, page.date)) {
      message.year = CapturedNumber(match[1]);
      message.month = CapturedNumber(match[2]);
      message.day = CapturedNumber(match[3]);
      message.hour = CapturedNumber(match[4]);
      message.minute = CapturedNumber(match[5]);
    } else if (SearchLine(line, match, page.subject)) {
      // The last <h3> before the body wins. Date and subject may come before or after the sender
      // line.
      message.subject = match.str(1);
    }
  }
}

}  // namespace jubo
