// "/send_message.pl?id=U": the form of a new message to user U, with its post key; its POST
// sends the message to the outbox.
#include "tools/standin/MessagePages.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/PageText.h"

namespace standin {
namespace {

Reply RenderSendMessage(Model& model, const Request& request) {
  if (request.method == "POST") return TakeMessagePost(model, request, false);
  return MessageFormPage(model, QueryNumber(request, "id", 0), {}, "send_message.pl");
}

const PageRegistration kSendMessage{"/send_message.pl", &RenderSendMessage};

}  // namespace
}  // namespace standin
