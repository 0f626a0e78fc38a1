#pragma once
// Sends a new message, or a reply when it holds the id of the message answered; answers
// kWmSendMessageCommand. With recipient id 0 it sends nothing and answers nothing.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"

namespace jubo {

class CSendMessageCommand : public CCommand {
 public:
  // subject and body are EUC-JP bytes.
  CSendMessageCommand(platform::WindowHandle window, CAccount account, std::string* errorText, int recipientId,
                      std::string subject, std::string body);
  CSendMessageCommand(platform::WindowHandle window, CAccount account, std::string* errorText, int recipientId,
                      std::string subject, std::string body, std::string answeredMessageId);

  void Execute() override;

 private:
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
  int recipientId_;
  std::string subject_;
  std::string body_;
  std::string answeredMessageId_;
};

}  // namespace jubo
