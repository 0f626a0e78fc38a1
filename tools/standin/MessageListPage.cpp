// "/list_message.pl": the inbox a page at a time ("?page=N&box=inbox"; without a query its
// first page), each row with its state icon, sender, subject link and date, the next-page
// link inside the list; "?box=outbox" lists what was sent.
#include <cstddef>
#include <string>

#include "service/http/ImageHost.h"
#include "tools/standin/MessagePages.h"
#include "tools/standin/Messages.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

// The client reads each row's state from the icon file name.
std::string StateIcon(MessageState state) {
  const std::string head = "<img src=\"http://" + std::string(jubo::kImageHost) + "/img/basic/icon/";
  switch (state) {
    case MessageState::Opened:
      return head + "message_opened.gif\" alt=\"開封済み\" />";
    case MessageState::Replied:
      return head + "message_replied002.gif\" alt=\"返信済み\" />";
    case MessageState::Unopened:
      break;
  }
  // Unopened leaves the switch and reaches this line, and so does any value outside the enum.
  return head + "message_new.gif\" alt=\"未開封\" />";
}

Reply RenderInbox(Model& model, const Request& request) {
  const Messages& messages = model.Part<Messages>();
  // The loop covers page.first up to page.end, and page.more decides whether the next-page link is
  // written.
  const ListPage page = PageOfList(request, messages.inbox.size(), kMessagesPerPage);
  const std::string number = std::to_string(page.number);
  std::string html = PageStart("受信箱");
  html += "<div id=\"bodyArea\">\n<h2>受信箱</h2>\n<!--[messageListArea]-->\n<table class=\"messageList\">\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const InboxMessage& m = messages.inbox[i];
    html += "<tr>\n<td class=\"status\">" + StateIcon(m.state) + "</td>\n";
    html += "<td class=\"sender\">" + EscapeHtml(m.senderName) + "</td>\n";
    // The link carries the list's page number as well as the message id and box.
    html += "<td class=\"subject\"><a href=\"view_message.pl?id=" + m.id + "&box=inbox&page=" + number + "\">" +
            EscapeHtml(m.subject) + "</a></td>\n";
    // Each row ends with an empty anchor named "m" plus the message id, placed after the date.
    html += "<td class=\"date\">" + MonthDayText(m.received) + "<a id=\"m" + m.id + "\"></a></td>\n</tr>\n";
  }
  html += "</table>\n";
  if (page.more) {
    // The next link keeps box=inbox, so paging stays in the same list.
    html += "<div class=\"pageNavi\"><a href=\"list_message.pl?page=" + std::to_string(page.number + 1) +
            "&box=inbox\">次を表示</a></div>\n";
  }
  html += "<!--/messageListArea-->\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

Reply RenderOutbox(Model& model, const Request& request) {
  const Messages& messages = model.Part<Messages>();
  const ListPage page = PageOfList(request, messages.outbox.size(), kMessagesPerPage);
  std::string html = PageStart("送信済み");
  html += "<div id=\"bodyArea\">\n<h2>送信済み</h2>\n<table class=\"sentList\">\n";
  for (std::size_t i = page.first; i < page.end; ++i) {
    const SentMessage& m = messages.outbox[i];
    // Sent rows show the recipient rather than a sender, looked up with KnownName, which falls
    // back to "ID:n".
    html += "<tr><td class=\"recipient\">" + EscapeHtml(KnownName(model, m.recipientId)) + "</td>";
    html += "<td class=\"subject\"><a href=\"view_message.pl?id=" + m.id + "&box=outbox\">" + EscapeHtml(m.subject) +
            "</a></td>";
    html += "<td class=\"date\">" + MonthDayText(m.sent) + "</td></tr>\n";
  }
  html += "</table>\n";
  if (page.more) {
    html += "<div class=\"pageNavi\"><a href=\"list_message.pl?page=" + std::to_string(page.number + 1) +
            "&box=outbox\">次を表示</a></div>\n";
  }
  html += "</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

Reply RenderMessageList(Model& model, const Request& request) {
  // Any box value other than "outbox", including a missing one, renders the inbox.
  return request.QueryValue("box") == "outbox" ? RenderOutbox(model, request) : RenderInbox(model, request);
}

const PageRegistration kMessageList{"/list_message.pl", &RenderMessageList};

}  // namespace
}  // namespace standin
