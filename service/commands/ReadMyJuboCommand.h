#pragma once
// Reads the user's whole friend list into the main form's vector; posts kWmReadMyJuboCommand.
#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"
#include "service/pages/MyJubo.h"

#include <string>
#include <vector>

namespace jubo {

class CReadMyJuboCommand : public CCommand {
 public:
  // friends and errorText belong to the main form and are read there after the message.
  CReadMyJuboCommand(std::vector<MyJubo>* friends, platform::WindowHandle window, CAccount account,
                     std::string* errorText);

  // The attempt loop around the read, then the completion message with the result code.
  void Execute() override;

 private:
  std::vector<MyJubo>* friends_;
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
};

}  // namespace jubo
