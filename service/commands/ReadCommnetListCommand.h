#pragma once
// Reads the recent comments on the user's own diaries; answers kWmReadCommnetListCommand.
#include "service/commands/DiarySummaryListCommand.h"

namespace jubo {

class CReadCommnetListCommand : public CDiarySummaryListCommand {
 public:
  CReadCommnetListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                          std::vector<DiarySummary>* list);
};

}  // namespace jubo
