/*
 * Run calls the stored read function with the stored account and the form's list, inside
 * CBasicCommand's attempt loop.
 */
#include "service/commands/DiarySummaryListCommand.h"

namespace jubo {

CDiarySummaryListCommand::CDiarySummaryListCommand(platform::WindowHandle window, CAccount account,
                                                   std::string* errorText, std::vector<DiarySummary>* list,
                                                   Read read, std::uint32_t message)
    : CBasicCommand(window, errorText, message), account_(std::move(account)), list_(list), read_(read) {}

// Every attempt passes read_ the same list.
void CDiarySummaryListCommand::Run() { read_(account_, *list_); }

}  // namespace jubo
