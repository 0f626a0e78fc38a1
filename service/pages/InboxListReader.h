#pragma once
// One page of the inbox list.
#include <vector>

#include "service/http/Account.h"
#include "service/pages/MessageListItem.h"
#include "service/text/LineStream.h"

namespace jubo {

// Reads page `page` of the inbox; hasNext tells whether the page links to a next one.
// Failures of the page read pass through unchanged, leaving items and hasNext as they were.
void ReadInboxMessageList(const CAccount& account, std::vector<MessageListItem>& items, int page, bool& hasNext);

// Replaces items by the rows of the page and sets hasNext.
void ParseInboxMessageList(CLineStream& stream, std::vector<MessageListItem>& items, bool& hasNext);

}  // namespace jubo
