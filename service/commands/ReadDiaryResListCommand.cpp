/*
 * Supplies the commented-diaries reader and kWmReadDiaryResListCommand to the shared diary-summary
 * command; only the reader and the message differ from the other diary-summary commands.
 */
#include "service/commands/ReadDiaryResListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/DiarySummaryReaders.h"

namespace jubo {

CReadDiaryResListCommand::CReadDiaryResListCommand(platform::WindowHandle window, CAccount account,
                                                   std::string* errorText, std::vector<DiarySummary>* list)
    : CDiarySummaryListCommand(window, std::move(account), errorText, list, &ReadDiaryResList,
                               kWmReadDiaryResListCommand) {}

}  // namespace jubo
