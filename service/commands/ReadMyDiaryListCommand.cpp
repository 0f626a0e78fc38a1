/*
 * Reads one page of the user's own diaries through the base command.
 */
#include "service/commands/ReadMyDiaryListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/MyDiaryListReader.h"

namespace jubo {

// The page is dereferenced once here, so the caller's int need only live until construction.
CReadMyDiaryListCommand::CReadMyDiaryListCommand(platform::WindowHandle window, CAccount account,
                                                 std::string* errorText, DiaryList* list, const int* page)
    : CBasicCommand(window, errorText, kWmReadMyDiaryListCommand),
      account_(std::move(account)),
      list_(list),
      page_(*page) {}

void CReadMyDiaryListCommand::Run() { ReadMyDiaryList(account_, *list_, page_); }

}  // namespace jubo
