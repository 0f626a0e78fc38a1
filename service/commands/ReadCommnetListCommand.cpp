/*
 * Supplies the comment-list reader and kWmReadCommnetListCommand to the shared diary-summary
 * command, which also receives the caller's list and error text; both stay owned by the caller.
 */
#include "service/commands/ReadCommnetListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/DiarySummaryReaders.h"

namespace jubo {

CReadCommnetListCommand::CReadCommnetListCommand(platform::WindowHandle window, CAccount account,
                                                 std::string* errorText, std::vector<DiarySummary>* list)
    : CDiarySummaryListCommand(window, std::move(account), errorText, list, &ReadCommentList,
                               kWmReadCommnetListCommand) {}

}  // namespace jubo
