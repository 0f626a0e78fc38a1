#pragma once
// Reads one page of the favourite users' last logins; answers kWmReadLastLoginTimeCommand.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/LastLoginTime.h"

namespace jubo {

class CReadLastLoginTimeCommand : public CBasicCommand {
 public:
  CReadLastLoginTimeCommand(std::vector<LastLoginTime>* list, platform::WindowHandle window, CAccount account,
                            std::string* errorText, int page, bool* hasNext);

 protected:
  void Run() override;

 private:
  CAccount account_;
  std::vector<LastLoginTime>* list_;
  int page_;
  bool* hasNext_;
};

}  // namespace jubo
