#include "service/commands/ReadDiaryResListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/DiarySummaryReaders.h"

namespace jubo {

CReadDiaryResListCommand::CReadDiaryResListCommand(platform::WindowHandle window, CAccount account,
                                                   std::string* errorText, std::vector<DiarySummary>* list)
    : CBasicCommand(window, errorText, kWmReadDiaryResListCommand), account_(std::move(account)), list_(list) {}

void CReadDiaryResListCommand::Run() { ReadDiaryResList(account_, *list_); }

}  // namespace jubo
