/*
 * Reads one page of last-login times through the base command, which answers with
 * kWmReadLastLoginTimeCommand.
 */
#include "service/commands/ReadLastLoginTimeCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/LastLoginReader.h"

namespace jubo {

CReadLastLoginTimeCommand::CReadLastLoginTimeCommand(std::vector<LastLoginTime>* list, platform::WindowHandle window,
                                                     CAccount account, std::string* errorText, int page, bool* hasNext)
    : CBasicCommand(window, errorText, kWmReadLastLoginTimeCommand),
      account_(std::move(account)),
      list_(list),
      page_(page),
      hasNext_(hasNext) {}

// page_ is the copy taken at construction; the list and the has-next flag are written through the
// caller's pointers.
void CReadLastLoginTimeCommand::Run() { ReadLastLoginTimes(account_, *list_, page_, *hasNext_); }

}  // namespace jubo
