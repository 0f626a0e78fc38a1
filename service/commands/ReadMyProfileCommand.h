#pragma once
// Reads the user's own profile into the record, whose user id names it; answers kWmReadMyProfileCommand.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/JuboProfile.h"

namespace jubo {

class CReadMyProfileCommand : public CBasicCommand {
 public:
  CReadMyProfileCommand(platform::WindowHandle window, CAccount account, std::string* errorText, JuboProfile* profile);

 protected:
  void Run() override;

 private:
  CAccount account_;
  JuboProfile* profile_;
};

}  // namespace jubo
