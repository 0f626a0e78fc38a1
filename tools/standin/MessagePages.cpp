/*
 * Holds the message pieces that the view, list and reply pages share. MessageFormPage issues a
 * post key and writes a form whose fields TakeMessagePost reads back: post_key, id, an optional
 * reply_message_id, subject and body. A valid post goes to the front of the outbox, and a reply
 * marks the inbox message it answers as replied. KnownName resolves user ids against the
 * Favourites, Messages and FriendDiaries parts.
 */
#include "tools/standin/MessagePages.h"

#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "tools/standin/Favourites.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/Messages.h"
#include "tools/standin/PageText.h"
#include "tools/standin/PostKeys.h"

namespace standin {

// Sources are tried in order (favourites, inbox senders, diary owners) and the first match wins;
// user 42 known to none of them becomes "ID:42". Part creates empty parts on first use.
std::string KnownName(Model& model, int userId) {
  for (const Favourite& user : model.Part<Favourites>().users) {
    if (user.userId == userId) return user.name;
  }
  for (const InboxMessage& message : model.Part<Messages>().inbox) {
    if (message.senderId == userId) return message.senderName;
  }
  for (const FriendDiary& diary : model.Part<FriendDiaries>().entries) {
    if (diary.ownerId == userId) return diary.ownerName;
  }
  return "ID:" + std::to_string(userId);
}

Reply MessageFormPage(Model& model, int recipientId, const std::string& answeredId, std::string_view action) {
  std::string subject;
  if (!answeredId.empty()) {
    const InboxMessage* answered = model.Part<Messages>().Find(answeredId);
    // A reply form needs its message in the inbox; for an unknown id no post key is issued.
    if (!answered) return Reply::Page(PageStart("メッセージ") + "<p>メッセージが見つかりません。</p>\n" + PageEnd());
    subject = "Re: " + answered->subject;
  }
  // Every rendering issues a new key, which TakeMessagePost checks with Valid.
  const std::string key = model.Part<PostKeys>().Issue();
  std::string html = PageStart("メッセージを送る");
  html += "<div id=\"bodyArea\">\n<h2>メッセージを送る</h2>\n";
  html += "<form action=\"" + std::string(action) + "\" method=\"post\">\n";
  html += "<input name=\"post_key\" type=\"hidden\" value=\"" + key + "\" />\n";
  html += "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(recipientId) + "\" />\n";
  if (!answeredId.empty()) {
    // The answered id comes back in the post as reply_message_id, where TakeMessagePost looks it
    // up again.
    html += "<input type=\"hidden\" name=\"reply_message_id\" value=\"" + answeredId + "\" />\n";
  }
  html += "<p>宛先 : " + EscapeHtml(KnownName(model, recipientId)) + "</p>\n";
  html += "<p><input type=\"text\" name=\"subject\" value=\"" + EscapeHtml(subject) + "\" /></p>\n";
  html += "<p><textarea name=\"body\"></textarea></p>\n";
  html += "<p><input type=\"submit\" name=\"yes\" value=\"送信する\" /></p>\n</form>\n</div>\n";
  html += PageEnd();
  return Reply::Page(html);
}

Reply TakeMessagePost(Model& model, const Request& request, bool reply) {
  auto refused = [](const char* why) {
    return Reply::Page(PageStart("送信エラー") + "<p>送信できませんでした：" + why + "</p>\n" + PageEnd());
  };
  if (request.method != "POST") return refused("フォームから送信してください。");
  if (!model.Part<PostKeys>().Valid(request.FormValue("post_key"))) return refused("不正なキーです。");
  // atoi gives 0 for a missing or non-numeric id, so the check below refuses it.
  const int recipientId = std::atoi(request.FormValue("id").c_str());
  if (recipientId <= 0) return refused("宛先がありません。");
  SentMessage sent;
  // FormText returns false for badly encoded subject or body text, and the post is refused before
  // anything is stored.
  if (!request.FormText("subject", sent.subject) || !request.FormText("body", sent.body)) {
    return refused("文字コードが正しくありません。");
  }
  Messages& messages = model.Part<Messages>();
  if (reply) {
    InboxMessage* answered = messages.Find(request.FormValue("reply_message_id"));
    if (!answered) return refused("返信するメッセージがありません。");
    // The inbox message is marked replied only after every earlier check has passed.
    answered->state = MessageState::Replied;
    sent.answeredId = answered->id;
  }
  sent.id = messages.NewId();
  sent.recipientId = recipientId;
  sent.sent = platform::Now();
  // Inserting at the front keeps the outbox newest first.
  messages.outbox.insert(messages.outbox.begin(), std::move(sent));
  return Reply::Page(PageStart("送信完了") + "<p>メッセージを送信しました。</p>\n" + PageEnd());
}

std::string MessageBodyHtml(std::string_view body) {
  std::string html;
  for (;;) {
    const auto end = body.find('\n');
    std::string_view line = body.substr(0, end);
    // A line ending in CR LF loses its CR, so "a\r\nb" becomes "a<br />\nb".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    html += EscapeHtml(line);
    // A trailing newline leaves an empty last line, so "a\n" ends in "<br />\n".
    if (end == std::string_view::npos) break;
    html += "<br />\n";
    body.remove_prefix(end + 1);
  }
  return html;
}

}  // namespace standin
