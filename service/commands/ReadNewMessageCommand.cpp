/*
 * Reads the new-message ids, then each message in its own attempt loop, appending the successes to
 * the caller's list; the code last returned is posted.
 */
#include "service/commands/ReadNewMessageCommand.h"

#include "platform/CodePage.h"
#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/MessageReader.h"
#include "service/text/TextConversion.h"

namespace jubo {

CReadNewMessageCommand::CReadNewMessageCommand(std::vector<ReceiveMessage>* messages, platform::WindowHandle window,
                                               CAccount account, std::string* errorText)
    : messages_(messages), window_(window), account_(std::move(account)), errorText_(errorText) {}

void CReadNewMessageCommand::Execute() {
  if (!messages_) return;
  std::vector<std::wstring> ids;
  platform::WParam code = RunAttempts(
      [this, &ids] {
        // Clearing at each attempt keeps ids from a failed try from being listed twice.
        ids.clear();
        ReadNewMessageList(account_, ids);
      },
      errorText_);
  // A reported failure ends the command: the messages read before it stay in the list.
  for (std::size_t i = 0; code == kResultSuccess && i < ids.size(); ++i) {
    std::string id;
    // An id with no EUC-JP form is skipped, with the code left at success.
    if (!UnicodeToMultiByte(id, ids[i], platform::kCodePageEucJp)) continue;
    ReceiveMessage message;
    code = RunAttempts(
        [this, &id, &message] {
          message = ReceiveMessage();
          ReadMessage(account_, id, message);
        },
        errorText_);
    // Example: three ids, the second failing; the first is appended, the loop stops and the
    // failure code is posted.
    if (code == kResultSuccess) messages_->push_back(std::move(message));
  }
  platform::PostMessage(window_, kWmReadNewMessageCommand, code, 0);
}

}  // namespace jubo
