#pragma once
// The three diary summary lists: recent comments on the user's own diaries, the diaries the
// user has commented on (with their comment counts), and friends' newest diary entries.
// Failures of the page read pass through unchanged, leaving the list as it was.
#include <vector>

#include "service/http/Account.h"
#include "service/pages/DiarySummary.h"
#include "service/text/LineStream.h"

namespace jubo {

void ReadCommentList(const CAccount& account, std::vector<DiarySummary>& list);
void ReadDiaryResList(const CAccount& account, std::vector<DiarySummary>& list);
void ReadNewFriendDiaryList(const CAccount& account, std::vector<DiarySummary>& list);

// Each replaces the list by the page's entries. Every entry takes the date of the date line
// before it; an entry without one of its own keeps the defaults.
void ParseCommentList(CLineStream& stream, std::vector<DiarySummary>& list);
void ParseDiaryResList(CLineStream& stream, std::vector<DiarySummary>& list);
void ParseNewFriendDiaryList(CLineStream& stream, std::vector<DiarySummary>& list);

}  // namespace jubo
