/*
 * Supplies the friends' newest-diaries reader and kWmReadNewJuboDiaryListCommand to the shared
 * diary-summary command, which also receives the caller's list and error text.
 */
#include "service/commands/ReadNewJuboDiaryListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/DiarySummaryReaders.h"

namespace jubo {

CReadNewJuboDiaryListCommand::CReadNewJuboDiaryListCommand(platform::WindowHandle window, CAccount account,
                                                           std::string* errorText, std::vector<DiarySummary>* list)
    : CDiarySummaryListCommand(window, std::move(account), errorText, list, &ReadNewFriendDiaryList,
                               kWmReadNewJuboDiaryListCommand) {}

}  // namespace jubo
