#pragma once
// Reads the unopened messages of the inbox's first page and appends them, in page order, to
// the main form's list; answers kWmReadNewMessageCommand. Without a list it reads nothing and
// answers nothing.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"
#include "service/pages/ReceiveMessage.h"

namespace jubo {

class CReadNewMessageCommand : public CCommand {
 public:
  CReadNewMessageCommand(std::vector<ReceiveMessage>* messages, platform::WindowHandle window, CAccount account,
                         std::string* errorText);

  void Execute() override;

 private:
  std::vector<ReceiveMessage>* messages_;
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
};

}  // namespace jubo
