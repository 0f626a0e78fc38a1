#pragma once
// Reads one message into the main form's record; answers kWmReadMessageCommand. An id with no
// EUC-JP form leaves the record reset and answers success without reading.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"
#include "service/pages/ReceiveMessage.h"

namespace jubo {

class CReadMessageCommand : public CCommand {
 public:
  CReadMessageCommand(ReceiveMessage* message, std::wstring messageId, platform::WindowHandle window, CAccount account,
                      std::string* errorText);

  void Execute() override;

 private:
  ReceiveMessage* message_;
  std::wstring messageId_;
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
};

}  // namespace jubo
