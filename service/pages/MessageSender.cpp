/*
 * Sends a new message or a reply through a two-step form exchange. SendMessage and ReplyMessage
 * build the path of the form page and hand it to PostMessageForm. That function reads the form,
 * takes its post key through ParseMessagePostKey, converts the key and the button label to EUC-JP,
 * builds a URL-encoded form body and posts it with PostToStore. An empty answered id selects the
 * new-message body head and post path, and any other id selects the reply ones.
 */
#include "service/pages/MessageSender.h"

#include <boost/regex.hpp>
#include <memory>

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "platform/CodePage.h"
#include "service/http/Session.h"
#include "service/pages/HexId.h"
#include "service/pages/StoringPost.h"
#include "service/pages/WriterTexts.h"
#include "service/text/LineSearch.h"
#include "service/text/TextConversion.h"

namespace jubo {
namespace {

struct MessageForms {
  const std::string sendFormPathHead = "/send_message.pl?id=";
  const std::string sendPostPath = "/send_message.pl";
  const std::string replyFormPathHead = "/reply_message.pl?reply_message_id=";
  const std::string replyFormPathMiddle = "&id=";
  const std::string replyPostPath = "/reply_message.pl";
  const LinePattern postKey{LR"re(<input name="post_key" type="hidden" value="([0-9a-f]+)" \/>)re"};
  const std::wstring buttonText = L"送信する";
  // The two body heads differ only in the from_show_friend value.
  const std::string sendBodyHead = "from_show_friend=1&mode=commit_or_edit&subject=";
  const std::string replyBodyHead = "from_show_friend=&mode=commit_or_edit&subject=";
};

const MessageForms& Forms() { return NeverDestroyed<MessageForms>(); }

std::string Encoded(const std::string& bytes) {
  std::string encoded;
  UrlEncode(encoded, bytes);
  return encoded;
}

std::string ToEucJp(const std::wstring& text) {
  std::string bytes;
  // The failure is thrown as the bare text constant.
  if (!UnicodeToMultiByte(bytes, text, platform::kCodePageEucJp)) throw kConversionFailedText;
  return bytes;
}

// Fetches the form page and posts the form with its key; answeredId is empty for a new message.
void PostMessageForm(const CAccount& account, const std::string& formPath, int recipientId, const std::string& subject,
                     const std::string& body, const std::string& answeredId) {
  const MessageForms& forms = Forms();
  std::wstring key;
  {
    const std::unique_ptr<CLineStream> form = CSession::ReadPage(account, formPath);
    ParseMessagePostKey(*form, key);
  }
  // Without a key nothing is posted.
  if (key.empty()) throw kNoPostKeyText;
  const std::string button = ToEucJp(forms.buttonText);
  const std::string keyBytes = ToEucJp(key);
  // The key goes into the body unencoded, so it must consist of hexadecimal digits only.
  RequireHexId(keyBytes, kBadPostKeyText);

  const bool reply = !answeredId.empty();
  std::string formBody = reply ? forms.replyBodyHead : forms.sendBodyHead;
  formBody += Encoded(subject);
  formBody += "&body=";
  formBody += Encoded(body);
  formBody += "&post_key=";
  formBody += keyBytes;
  formBody += "&id=";
  // For recipient 42 a new message gives
  // "...&post_key=<key>&id=42&original_message_id=&reply_message_id=&yes=<encoded button>".
  formBody += IntToStdString(recipientId);
  formBody += "&original_message_id=&reply_message_id=";
  // The id is appended unencoded. ReplyMessage has checked it, and for a new message it is empty.
  formBody += answeredId;
  formBody += "&yes=";
  formBody += Encoded(button);
  PostToStore(reply ? forms.replyPostPath : forms.sendPostPath, formBody);
}

}  // namespace

void SendMessage(const CAccount& account, int recipientId, const std::string& subject, const std::string& body) {
  // The empty answered id selects the new-message form body and post path.
  PostMessageForm(account, Forms().sendFormPathHead + IntToStdString(recipientId), recipientId, subject, body, {});
}

void ReplyMessage(const CAccount& account, int recipientId, const std::string& subject, const std::string& body,
                  const std::string& answeredMessageId) {
  // A bad id is refused before the form page is fetched, so nothing is sent.
  RequireHexId(answeredMessageId, kBadMessageIdText);
  const MessageForms& forms = Forms();
  PostMessageForm(account,
                  forms.replyFormPathHead + answeredMessageId + forms.replyFormPathMiddle + IntToStdString(recipientId),
                  recipientId, subject, body, answeredMessageId);
}

void ParseMessagePostKey(CLineStream& stream, std::wstring& key) {
  key.clear();
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, Forms().postKey)) {
      key = match.str(1);
      // Only the first key counts, and the rest of the page is not read.
      return;
    }
  }
}

}  // namespace jubo
