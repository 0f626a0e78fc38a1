#pragma once
// CReadTopicListCommand for the instant window: the same read, answered by
// kWmReadTopicListForInfoCommand.
#include "service/commands/ReadTopicListCommand.h"

namespace jubo {

class CReadTopicListForInfoCommand : public CReadTopicListCommand {
 public:
  CReadTopicListForInfoCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                               std::vector<DetailTopic>* posts, int* page);
};

}  // namespace jubo
