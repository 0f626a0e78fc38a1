#pragma once
// Reads the friends' newest diary entries; answers kWmReadNewJuboDiaryListCommand.
#include "service/commands/DiarySummaryListCommand.h"

namespace jubo {

class CReadNewJuboDiaryListCommand : public CDiarySummaryListCommand {
 public:
  CReadNewJuboDiaryListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                               std::vector<DiarySummary>* list);
};

}  // namespace jubo
