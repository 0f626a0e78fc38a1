#pragma once
// Sends a new message or a reply as the service's own form does: fetch the form page, take
// its post key, post the form with it.
#include <string>

#include "service/http/Account.h"
#include "service/text/LineStream.h"

namespace jubo {

// subject and body are EUC-JP bytes. A normal return means the form was posted and the answer
// was neither the error page nor the login page. The form fetch fails as any page read does;
// the post is sent once, and its failures are CPostFailure (see StoringPost.h).
void SendMessage(const CAccount& account, int recipientId, const std::string& subject, const std::string& body);

// As SendMessage, answering the message of that id (lower-case hexadecimal digits; any other
// id is refused with std::invalid_argument before anything is sent).
void ReplyMessage(const CAccount& account, int recipientId, const std::string& subject, const std::string& body,
                  const std::string& answeredMessageId);

// The first post key of the form page; key stays empty when the page holds none.
void ParseMessagePostKey(CLineStream& stream, std::wstring& key);

}  // namespace jubo
