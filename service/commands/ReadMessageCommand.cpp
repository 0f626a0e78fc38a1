/*
 * Converts the wide id to EUC-JP, reads that message into the caller's record in the attempt loop
 * and posts the result code.
 */
#include "service/commands/ReadMessageCommand.h"

#include "platform/CodePage.h"
#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/MessageReader.h"
#include "service/text/TextConversion.h"

namespace jubo {

CReadMessageCommand::CReadMessageCommand(ReceiveMessage* message, std::wstring messageId, platform::WindowHandle window,
                                         CAccount account, std::string* errorText)
    : message_(message),
      messageId_(std::move(messageId)),
      window_(window),
      account_(std::move(account)),
      errorText_(errorText) {}

void CReadMessageCommand::Execute() {
  *message_ = ReceiveMessage();
  std::string id;
  if (!UnicodeToMultiByte(id, messageId_, platform::kCodePageEucJp)) {
    // Reached only after the reset above, so this success answer comes with an empty record and no
    // request made.
    platform::PostMessage(window_, kWmReadMessageCommand, kResultSuccess, 0);
    return;
  }
  // id lives until RunAttempts returns, so the lambda may capture it by reference.
  const platform::WParam code = RunAttempts([this, &id] { ReadMessage(account_, id, *message_); }, errorText_);
  platform::PostMessage(window_, kWmReadMessageCommand, code, 0);
}

}  // namespace jubo
