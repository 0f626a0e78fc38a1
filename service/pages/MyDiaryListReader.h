#pragma once
// One page of the user's own diary list.
#include <vector>

#include "service/http/Account.h"
#include "service/pages/DiaryList.h"
#include "service/text/LineStream.h"

namespace jubo {

// Failures of the page read pass through unchanged, leaving the list as it was.
void ReadMyDiaryList(const CAccount& account, DiaryList& list, int page);

// Replaces items, hasNext and ownId by what the page holds. Each entry is its title line,
// its date line and its comment line, which completes it.
void ParseMyDiaryList(CLineStream& stream, std::vector<DiaryItem>& items, bool& hasNext, int& ownId);

}  // namespace jubo
