#pragma once
// Reads the friends' newest diary entries; answers kWmReadNewJuboDiaryListCommand.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/DiarySummary.h"

namespace jubo {

class CReadNewJuboDiaryListCommand : public CBasicCommand {
 public:
  CReadNewJuboDiaryListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                               std::vector<DiarySummary>* list);

 protected:
  void Run() override;

 private:
  CAccount account_;
  std::vector<DiarySummary>* list_;
};

}  // namespace jubo
