#pragma once
// Reads the communities of a user (the own id) into the main form's list; posts
// kWmReadCommunityCommand.
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/CommunityItem.h"

#include <string>

namespace jubo {

class CReadCommunityCommand : public CBasicCommand {
 public:
  // errorText and communities belong to the main form and are read there after the message.
  CReadCommunityCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                        CCommunityList* communities, int userId);

 protected:
  void Run() override;

 private:
  CAccount account_;
  CCommunityList* communities_;
  int userId_;
};

}  // namespace jubo
