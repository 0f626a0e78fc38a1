#include "app/InstantListNotifier.h"

#include "state/NewItem.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoUnit.h"

#include <memory>

namespace jubo {
namespace {

template <class Entry, class Record>
void AddEach(const std::vector<Record>& records) {
  for (const Record& record : records) Form_Info->TabSheet_NewItem->AddNewItem(std::make_unique<Entry>(record));
}

}  // namespace

void CInstantListNotifier::NotifyHomeInfo(const CHomeInfo& info) {
  if (!Form_Info) return;
  AddEach<CNewDiaryItem>(info.diaries);
  AddEach<CNewDiaryCommentItem>(info.diaryComments);
  AddEach<CNewCommunityItem>(info.communityLogs);
  AddEach<CNewFootprintItem>(info.visitors.visits);
  Form_Info->TabSheet_NewItem->UpdateNewItemGrid();
}

void CInstantListNotifier::NotifySummary(const AlertSummary& /*summary*/) {}

void CInstantListNotifier::AddCommunityLogsToInstantList(const std::vector<DetailTopic>& topics) {
  if (!Form_Info) return;
  for (const DetailTopic& topic : topics) {
    Form_Info->TabSheet_NewItem->AddNewItem(std::make_unique<CNewCommunityItem>(CommunityLogOf(topic)));
  }
  Form_Info->TabSheet_NewItem->UpdateNewItemGrid();
}

}  // namespace jubo
