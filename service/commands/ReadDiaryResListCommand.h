#pragma once
// Reads the diaries the user has commented on; answers kWmReadDiaryResListCommand.
#include "service/commands/DiarySummaryListCommand.h"

namespace jubo {

class CReadDiaryResListCommand : public CDiarySummaryListCommand {
 public:
  CReadDiaryResListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                           std::vector<DiarySummary>* list);
};

}  // namespace jubo
