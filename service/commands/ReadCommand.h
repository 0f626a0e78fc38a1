#pragma once
// Reads the home page into the main form's record; answers kWmReadCommand.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"
#include "service/pages/HomeInfo.h"

namespace jubo {

class CReadCommand : public CCommand {
 public:
  CReadCommand(CHomeInfo* home, platform::WindowHandle window, CAccount account, std::string* errorText);

  void Execute() override;

 private:
  CHomeInfo* home_;
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
};

}  // namespace jubo
