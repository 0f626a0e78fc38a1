#pragma once
// Reads the visitor page into the main form's list; answers kWmReadFootprintCommand.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/Footprint.h"

namespace jubo {

class CReadFootprintCommand : public CBasicCommand {
 public:
  CReadFootprintCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                        FootprintList* visitors);

 protected:
  void Run() override;

 private:
  CAccount account_;
  FootprintList* visitors_;
};

}  // namespace jubo
