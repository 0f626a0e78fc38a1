#include "service/commands/ReadNewJuboDiaryListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/DiarySummaryReaders.h"

namespace jubo {

CReadNewJuboDiaryListCommand::CReadNewJuboDiaryListCommand(platform::WindowHandle window, CAccount account,
                                                           std::string* errorText, std::vector<DiarySummary>* list)
    : CBasicCommand(window, errorText, kWmReadNewJuboDiaryListCommand), account_(std::move(account)), list_(list) {}

void CReadNewJuboDiaryListCommand::Run() { ReadNewFriendDiaryList(account_, *list_); }

}  // namespace jubo
