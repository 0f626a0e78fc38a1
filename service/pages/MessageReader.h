#pragma once
// The unopened messages of the inbox's first page, and one message's page.
#include <string>
#include <vector>

#include "service/http/Account.h"
#include "service/pages/ReceiveMessage.h"
#include "service/text/LineStream.h"

namespace jubo {

// Replaces ids by the ids of the messages that the inbox's first page marks as unopened.
// Failures of the page read pass through unchanged, leaving ids as they were.
void ReadNewMessageList(const CAccount& account, std::vector<std::wstring>& ids);
void ParseNewMessageList(CLineStream& stream, std::vector<std::wstring>& ids);

// Reads the message of that id (lower-case hexadecimal digits; any other id is refused with
// std::invalid_argument before anything is sent) and sets the record's message id to it.
// Failures of the page read pass through unchanged, leaving the record as it was.
void ReadMessage(const CAccount& account, const std::string& messageId, ReceiveMessage& message);

// Resets the record, message id included, and fills what the page holds. Sender, date and
// subject are taken only before the body starts: the body is the sender's text, and a link
// or heading written there must not pass for the page's own.
void ParseMessage(CLineStream& stream, ReceiveMessage& message);

}  // namespace jubo
