#pragma once
// The instant window's new-item list as a notifier: it is given what a check (or a visitor
// read) found new for the list, never an alert summary.
#include "app/Notifiers.h"

namespace jubo {

class CInstantListNotifier : public INotifier {
 public:
  // Makes one new-item entry per new diary, commented diary, community post and visit of
  // info and hands them to the instant window's list (the entries and the list are built
  // with the instant window's new-item list; until then nothing is listed).
  void NotifyHomeInfo(const CHomeInfo& info) override;
  // Nothing: the list is no part of the alert.
  void NotifySummary(const AlertSummary& summary) override;
};

}  // namespace jubo
