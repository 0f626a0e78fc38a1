#include "service/commands/SendMessageCommand.h"

#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/MessageSender.h"

namespace jubo {

CSendMessageCommand::CSendMessageCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                         int recipientId, std::string subject, std::string body)
    : CSendMessageCommand(window, std::move(account), errorText, recipientId, std::move(subject), std::move(body), {}) {
}

CSendMessageCommand::CSendMessageCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                         int recipientId, std::string subject, std::string body,
                                         std::string answeredMessageId)
    : window_(window),
      account_(std::move(account)),
      errorText_(errorText),
      recipientId_(recipientId),
      subject_(std::move(subject)),
      body_(std::move(body)),
      answeredMessageId_(std::move(answeredMessageId)) {}

void CSendMessageCommand::Execute() {
  if (recipientId_ == 0) return;
  // A repeated attempt starts again from the form page; the post itself is never repeated
  // once it may have reached the service (its failures are reported at once).
  const platform::WParam code = RunAttempts(
      [this] {
        if (answeredMessageId_.empty()) {
          SendMessage(account_, recipientId_, subject_, body_);
        } else {
          ReplyMessage(account_, recipientId_, subject_, body_, answeredMessageId_);
        }
      },
      errorText_);
  platform::PostMessage(window_, kWmSendMessageCommand, code, 0);
}

}  // namespace jubo
