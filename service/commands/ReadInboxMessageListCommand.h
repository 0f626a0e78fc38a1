#pragma once
// Reads one page of the inbox list into the instant window's list and has-next flag; answers
// kWmReadInboxMessageListCommand.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"
#include "service/pages/MessageListItem.h"

namespace jubo {

class CReadInboxMessageListCommand : public CCommand {
 public:
  CReadInboxMessageListCommand(std::vector<MessageListItem>* items, int page, bool* hasNext,
                               platform::WindowHandle window, CAccount account, std::string* errorText);

  void Execute() override;

 private:
  std::vector<MessageListItem>* items_;
  int page_;
  bool* hasNext_;
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
};

}  // namespace jubo
