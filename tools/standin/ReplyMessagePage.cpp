// "/reply_message.pl?reply_message_id=ID&id=U": the form of a reply to message ID from user
// U, with its post key; its POST sends the reply to the outbox and marks the message replied.
#include "tools/standin/MessagePages.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

Reply RenderReplyMessage(Model& model, const Request& request) {
  if (request.method == "POST") return TakeMessagePost(model, request, true);
  return MessageFormPage(model, QueryNumber(request, "id", 0), request.QueryValue("reply_message_id"),
                         "reply_message.pl");
}

const PageRegistration kReplyMessage{"/reply_message.pl", &RenderReplyMessage};

}  // namespace
}  // namespace standin
