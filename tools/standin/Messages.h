#pragma once
// The account's messages: a model part. The inbox lists what others sent, newest first, each
// marked opened, unopened or replied; the outbox what the client sent, newest first.
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace standin {

// The numbers are the states the client reads from the inbox's icons.
enum class MessageState { Opened = 0, Unopened = 1, Replied = 2 };

struct InboxMessage {
  std::string id;  // lower-case hexadecimal digits, as the service writes message ids
  int senderId = 0;
  std::string senderName;  // UTF-8, plain text
  std::string subject;     // UTF-8, plain text
  std::string body;        // UTF-8, plain text, lines separated by "\n"
  platform::LocalTime received;
  MessageState state = MessageState::Unopened;
};

struct SentMessage {
  std::string id;
  int recipientId = 0;
  std::string subject;  // UTF-8 as sent (the body's line ends as sent, CR LF from the client)
  std::string body;
  std::string answeredId;  // the message replied to; empty for a new message
  platform::LocalTime sent;
};

struct Messages {
  std::vector<InboxMessage> inbox;
  std::vector<SentMessage> outbox;
  int idsIssued = 0;

  // A new message id.
  std::string NewId();
  // The inbox message of that id, or null.
  InboxMessage* Find(const std::string& id);
};

// Rows on one page of "/list_message.pl".
inline constexpr int kMessagesPerPage = 10;

}  // namespace standin
