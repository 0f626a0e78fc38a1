#include "app/InstantListNotifier.h"

namespace jubo {

void CInstantListNotifier::NotifyHomeInfo(const CHomeInfo& /*info*/) {}

void CInstantListNotifier::NotifySummary(const AlertSummary& /*summary*/) {}

}  // namespace jubo
