#pragma once
// Reads the recent comments on the user's own diaries; answers kWmReadCommnetListCommand.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/DiarySummary.h"

namespace jubo {

class CReadCommnetListCommand : public CBasicCommand {
 public:
  CReadCommnetListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                          std::vector<DiarySummary>* list);

 protected:
  void Run() override;

 private:
  CAccount account_;
  std::vector<DiarySummary>* list_;
};

}  // namespace jubo
