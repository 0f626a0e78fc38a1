/*
 * Reads one inbox page inside the attempt loop and posts the result code to the window.
 */
#include "service/commands/ReadInboxMessageListCommand.h"

#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/InboxListReader.h"

namespace jubo {

CReadInboxMessageListCommand::CReadInboxMessageListCommand(std::vector<MessageListItem>* items, int page, bool* hasNext,
                                                           platform::WindowHandle window, CAccount account,
                                                           std::string* errorText)
    : items_(items),
      page_(page),
      hasNext_(hasNext),
      window_(window),
      account_(std::move(account)),
      errorText_(errorText) {}

void CReadInboxMessageListCommand::Execute() {
  // The page number is a copy, but the items and the has-next flag are written through the
  // caller's pointers, which must stay valid until the message is handled.
  const platform::WParam code =
      RunAttempts([this] { ReadInboxMessageList(account_, *items_, page_, *hasNext_); }, errorText_);
  platform::PostMessage(window_, kWmReadInboxMessageListCommand, code, 0);
}

}  // namespace jubo
