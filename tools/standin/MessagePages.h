#pragma once
// Pieces that the message pages share: the form that sends a message or a reply, its post,
// and the names of the people the account knows.
#include <string>
#include <string_view>

#include "tools/standin/Model.h"
#include "tools/standin/Reply.h"
#include "tools/standin/Request.h"

namespace standin {

// The nickname of a user the account knows (a favourite, a sender, a friend who wrote a
// diary), or "ID:n".
std::string KnownName(Model& model, int userId);

// The form page of a new message (answeredId empty) or of a reply, with a new post key.
Reply MessageFormPage(Model& model, int recipientId, const std::string& answeredId, std::string_view action);

// Takes the posted form: with a post key the forms handed out, a recipient and an EUC-JP
// subject and body, the message goes to the outbox (and a reply marks the message it answers
// replied); anything else is refused with a page that says so and nothing is stored.
Reply TakeMessagePost(Model& model, const Request& request, bool reply);

// The body as the message page writes it: each line escaped, "<br />" between the lines.
std::string MessageBodyHtml(std::string_view body);

}  // namespace standin
