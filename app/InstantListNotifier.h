#pragma once
// The instant window's new-item list as a notifier: it is given what a check (or a visitor
// read) found new for the list, never an alert summary. It lives for one hand-over.
#include "app/Notifiers.h"
#include "service/pages/DetailTopic.h"

#include <vector>

namespace jubo {

class CInstantListNotifier : public INotifier {
 public:
  // One new-item entry per new diary, commented diary, community post and visit of info, in
  // that order, handed to the instant window's list; then the list's grid is rebuilt (also
  // when info holds nothing). The counters and the other lists are not looked at.
  void NotifyHomeInfo(const CHomeInfo& info) override;
  // Nothing: the list is no part of the alert.
  void NotifySummary(const AlertSummary& summary) override;
  // One community-post entry per post found new by the topic scan, then the grid rebuilt.
  void AddCommunityLogsToInstantList(const std::vector<DetailTopic>& topics);
};

}  // namespace jubo
