#pragma once
// Publishes one diary entry; answers kWmDiaryPublishCommand. The service's error page is
// reported at once, never tried again.
#include <string>

#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/http/Account.h"

namespace jubo {

class CDiaryPublishCommand : public CCommand {
 public:
  // title and body are EUC-JP bytes; ownUserId is the user's own id on the service.
  CDiaryPublishCommand(platform::WindowHandle window, CAccount account, std::string* errorText, std::string title,
                       std::string body, int ownUserId);

  void Execute() override;

 private:
  platform::WindowHandle window_;
  CAccount account_;
  std::string* errorText_;
  std::string title_;
  std::string body_;
  int ownUserId_;
};

}  // namespace jubo
