#pragma once
// Reads the diaries the user has commented on; answers kWmReadDiaryResListCommand.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/DiarySummary.h"

namespace jubo {

class CReadDiaryResListCommand : public CBasicCommand {
 public:
  CReadDiaryResListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                           std::vector<DiarySummary>* list);

 protected:
  void Run() override;

 private:
  CAccount account_;
  std::vector<DiarySummary>* list_;
};

}  // namespace jubo
