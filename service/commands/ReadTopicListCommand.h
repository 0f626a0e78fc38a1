#pragma once
// Reads the page of new community posts that the caller's page number names, appends its
// posts and writes the next page's number (0: none) back into that number; answers
// kWmReadTopicListCommand, or the message given to the second constructor.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/DetailTopic.h"

namespace jubo {

class CReadTopicListCommand : public CBasicCommand {
 public:
  CReadTopicListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                        std::vector<DetailTopic>* posts, int* page);
  CReadTopicListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                        std::vector<DetailTopic>* posts, int* page, std::uint32_t message);

 protected:
  void Run() override;

 private:
  CAccount account_;
  std::vector<DetailTopic>* posts_;
  int* page_;  // read and written on the worker; the caller reads it after the message
};

}  // namespace jubo
