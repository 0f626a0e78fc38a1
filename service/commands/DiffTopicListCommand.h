#pragma once
// Compares the posts read from the new-posts pages with the topic log on the worker thread,
// logs the new and changed ones and hands them back, filtered to the chosen communities when
// the settings say so. Makes no request; posts kWmDiffTopicListCommand.
#include "platform/MessageSink.h"
#include "service/commands/Command.h"
#include "service/pages/DetailTopic.h"

#include <functional>
#include <vector>

namespace jubo {

class CDiffTopicListCommand : public CCommand {
 public:
  // The ids of the communities chosen for notification, as the settings store hands them
  // out one by one (TOptionContainer::GetCheckCommunityID): from index 0 up to the first 0,
  // at most 1000.
  static constexpr int kMaxCheckCommunityIds = 1000;
  static std::vector<int> CollectCheckCommunityIds(const std::function<int(int index)>& getCheckCommunityId);

  // input and output belong to the main form (either may be null: the command then only
  // reports success). The option EnableNotifyCommunityForID and the chosen ids are copied
  // in, so the settings dialog may change them while the command waits or runs.
  CDiffTopicListCommand(platform::WindowHandle window, const std::vector<DetailTopic>* input,
                        std::vector<DetailTopic>* output, bool notifyCommunityForId,
                        std::vector<int> checkCommunityIds);

  // Code 0 on success. Code 3 when the database cannot be opened or read, or the new posts
  // could not be logged; the output is then empty, so nothing is alerted that would be alerted
  // again, and the next comparison finds the posts not logged.
  void Execute() override;

 private:
  void Compare();
  void KeepChosenCommunities();

  platform::WindowHandle window_;
  const std::vector<DetailTopic>* input_;
  std::vector<DetailTopic>* output_;
  bool notifyCommunityForId_;
  std::vector<int> checkCommunityIds_;
};

}  // namespace jubo
