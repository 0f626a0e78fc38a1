/*
 * A basic command whose only work is the read in Run; answering is left to the base.
 */
#pragma once
// Reads the first topic-list page of one community; answers kWmReadTopicBBSListCommand.
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "service/commands/BasicCommand.h"
#include "service/http/Account.h"
#include "service/pages/TopicSummary.h"

namespace jubo {

class CReadTopicBBSListCommand : public CBasicCommand {
 public:
  CReadTopicBBSListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                           std::vector<TopicSummary>* topics, int communityId);

 protected:
  void Run() override;

 private:
  CAccount account_;
  // Owned by the caller, written on the worker, and read by the caller after the answer.
  std::vector<TopicSummary>* topics_;
  int communityId_;
};

}  // namespace jubo
