#include "service/commands/DiffTopicListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/tables/TopicLogTable.h"

#include <algorithm>

namespace jubo {
namespace {

// The log could not be read, or the new posts could not be logged.
struct NotCompared {};

}  // namespace

std::vector<int> CDiffTopicListCommand::CollectCheckCommunityIds(
    const std::function<int(int index)>& getCheckCommunityId) {
  std::vector<int> ids;
  for (int index = 0; index < kMaxCheckCommunityIds; ++index) {
    const int id = getCheckCommunityId(index);
    if (id == 0) break;
    ids.push_back(id);
  }
  return ids;
}

CDiffTopicListCommand::CDiffTopicListCommand(platform::WindowHandle window, const std::vector<DetailTopic>* input,
                                             std::vector<DetailTopic>* output, bool notifyCommunityForId,
                                             std::vector<int> checkCommunityIds)
    : window_(window),
      input_(input),
      output_(output),
      notifyCommunityForId_(notifyCommunityForId),
      checkCommunityIds_(std::move(checkCommunityIds)) {}

void CDiffTopicListCommand::Execute() {
  platform::WParam code = kResultSuccess;
  if (input_ && output_) {
    try {
      Compare();
    } catch (const NotCompared&) {
      output_->clear();
      code = kResultFailed;
    } catch (...) {
      code = kResultFailed;
    }
  }
  platform::PostMessage(window_, kWmDiffTopicListCommand, code, 0);
}

void CDiffTopicListCommand::Compare() {
  output_->clear();
  if (!TopicLogTable::Diff(*input_, *output_)) throw NotCompared();
  // Logged before the filter, so a post filtered away now is not reported later either; one
  // that was not logged is not reported now, but found again by the next comparison.
  if (!output_->empty() && !TopicLogTable::Store(*output_, *input_)) throw NotCompared();
  if (notifyCommunityForId_) KeepChosenCommunities();
}

void CDiffTopicListCommand::KeepChosenCommunities() {
  std::erase_if(*output_, [this](const DetailTopic& post) {
    return std::find(checkCommunityIds_.begin(), checkCommunityIds_.end(), post.communityId) ==
           checkCommunityIds_.end();
  });
}

}  // namespace jubo
