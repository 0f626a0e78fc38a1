#pragma once
// A command that runs its own request in the attempt loop and posts its completion
// message once, with the result code in wParam and lParam 0.
#include "platform/MessageSink.h"
#include "service/commands/Command.h"

#include <cstdint>
#include <string>

namespace jubo {

class CBasicCommand : public CCommand {
 public:
  // errorText belongs to the main form and is read there only after the message arrives.
  CBasicCommand(platform::WindowHandle window, std::string* errorText, std::uint32_t message);

  void Execute() override;

 protected:
  // The command's request: returns on success and throws on failure.
  virtual void Run() = 0;

 private:
  platform::WindowHandle window_;
  std::string* errorText_;
  std::uint32_t message_;
};

}  // namespace jubo
