#pragma once
// Reads one page of the user's own diary list; answers kWmReadMyDiaryListCommand. The page number is
// copied when the command is built: later changes of the caller's number do not reach it.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/DiaryList.h"

namespace jubo {

class CReadMyDiaryListCommand : public CBasicCommand {
 public:
  CReadMyDiaryListCommand(platform::WindowHandle window, CAccount account, std::string* errorText, DiaryList* list,
                          const int* page);

 protected:
  void Run() override;

 private:
  CAccount account_;
  DiaryList* list_;
  int page_;
};

}  // namespace jubo
