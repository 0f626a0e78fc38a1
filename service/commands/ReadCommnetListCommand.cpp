#include "service/commands/ReadCommnetListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/DiarySummaryReaders.h"

namespace jubo {

CReadCommnetListCommand::CReadCommnetListCommand(platform::WindowHandle window, CAccount account,
                                                 std::string* errorText, std::vector<DiarySummary>* list)
    : CBasicCommand(window, errorText, kWmReadCommnetListCommand), account_(std::move(account)), list_(list) {}

void CReadCommnetListCommand::Run() { ReadCommentList(account_, *list_); }

}  // namespace jubo
