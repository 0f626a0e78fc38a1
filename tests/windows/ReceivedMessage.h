#pragma once
// A message as the reader of a received message hands it to the main form: from user 41, with
// a subject, a body and the id it was read with.
#include "service/pages/ReceiveMessage.h"

namespace testsupport {

inline jubo::ReceiveMessage AReceivedMessage() {
  jubo::ReceiveMessage message;
  message.senderId = 41;
  message.senderName = L"送り主";
  message.subject = L"こんにちは";
  message.body = L"本文";
  message.messageId = "9f8e";
  return message;
}

}  // namespace testsupport
