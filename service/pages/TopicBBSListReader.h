#pragma once
// The first page of one community's topic list.
#include "service/http/Account.h"
#include "service/text/LineStream.h"
#include "service/pages/TopicSummary.h"

#include <vector>

namespace jubo {

// Replaces topics by the topics of the community's first topic-list page. A failed read
// throws the page access's exceptions and leaves topics as they were.
void ReadTopicBBSList(const CAccount& account, std::vector<TopicSummary>& topics, int communityId);

// Empties topics, then fills them from one page in page order.
void ParseTopicBBSList(CLineStream& stream, std::vector<TopicSummary>& topics);

}  // namespace jubo
