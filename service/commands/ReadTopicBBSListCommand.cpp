/*
 * Reads one community's topic list through the base command, which answers with
 * kWmReadTopicBBSListCommand.
 */
#include "service/commands/ReadTopicBBSListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/TopicBBSListReader.h"

namespace jubo {

CReadTopicBBSListCommand::CReadTopicBBSListCommand(platform::WindowHandle window, CAccount account,
                                                   std::string* errorText, std::vector<TopicSummary>* topics,
                                                   int communityId)
    : CBasicCommand(window, errorText, kWmReadTopicBBSListCommand),
      account_(std::move(account)),
      topics_(topics),
      communityId_(communityId) {}

// The community id was copied at construction; topics_ points into the caller and must stay valid
// until that answer.
void CReadTopicBBSListCommand::Run() { ReadTopicBBSList(account_, *topics_, communityId_); }

}  // namespace jubo
