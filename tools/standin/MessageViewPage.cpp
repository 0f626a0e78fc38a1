// "/view_message.pl?id=ID&box=inbox": one received message, with its subject, sender link,
// date and body; reading an unopened message opens it. "&box=outbox" shows a sent one.
#include <cstdio>
#include <string>

#include "tools/standin/Counters.h"
#include "tools/standin/MessagePages.h"
#include "tools/standin/Messages.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

// "2010年08月07日 10時05分"
std::string LongDate(const platform::LocalTime& time) {
  // Example: hour 10, minute 5 gives " 10時05分", appended to DateText's date.
  char clock[32];
  std::snprintf(clock, sizeof clock, " %02d時%02d分", time.hour, time.minute);
  return DateText(time) + clock;
}

std::string MessagePage(const std::string& subject, const std::string& personHeading, int userId,
                        const std::string& name, const platform::LocalTime& when, const std::string& body,
                        const std::string& buttons) {
  std::string html = PageStart("メッセージ詳細");
  html += "<div id=\"bodyArea\">\n<div class=\"messageDetailHead\">\n";
  html += "<h3>" + EscapeHtml(subject) + "</h3>\n<dl>\n";
  // personHeading is inserted without escaping; both callers pass fixed literals.
  html += "<dt>" + personHeading + "</dt>\n";
  html += "<dd><a href=\"show_friend.pl?id=" + std::to_string(userId) + "\">" + EscapeHtml(name) + "</a></dd>\n";
  html += "<dt>日付</dt>\n<dd>" + LongDate(when) + "</dd>\n</dl>\n</div>\n";
  html += "<div id=\"message_body\" class=\"messageDetailBody FANCYURL_EMBED\">" + MessageBodyHtml(body) + "</div>\n";
  html += "<div class=\"formButtons01\">\n" + buttons + "</div>\n</div>\n";
  html += PageEnd();
  return html;
}

Reply RenderMessage(Model& model, const Request& request) {
  Messages& messages = model.Part<Messages>();
  const std::string id = request.QueryValue("id");
  // Sent messages are matched by a linear search over the outbox, and received ones through Find.
  if (request.QueryValue("box") == "outbox") {
    for (const SentMessage& m : messages.outbox) {
      if (m.id != id) continue;
      return Reply::Page(MessagePage(m.subject, "宛先", m.recipientId, KnownName(model, m.recipientId), m.sent, m.body,
                                     "<a href=\"list_message.pl?box=outbox\">送信済み一覧へ</a>\n"));
    }
  } else if (InboxMessage* m = messages.Find(id)) {
    // Only the first reading changes anything: the message becomes opened and the unread counter
    // drops, but never below zero.
    if (m->state == MessageState::Unopened) {
      m->state = MessageState::Opened;
      int& unread = model.Part<Counters>().newMessages;
      if (unread > 0) --unread;
    }
    // The reply link passes both the message id and the sender's id, the two values the reply form
    // needs.
    return Reply::Page(MessagePage(m->subject, "差出人", m->senderId, m->senderName, m->received, m->body,
                                   "<a href=\"reply_message.pl?reply_message_id=" + m->id +
                                       "&id=" + std::to_string(m->senderId) + "\">返信する</a>\n"));
  }
  // An id missing from the chosen box ends up here.
  return Reply::Page(PageStart("メッセージ詳細") + "<p>メッセージが見つかりません。</p>\n" + PageEnd());
}

const PageRegistration kMessageView{"/view_message.pl", &RenderMessage};

}  // namespace
}  // namespace standin
