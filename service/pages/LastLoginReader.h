#pragma once
// One page of the favourite users with the time of their last login.
#include <vector>

#include "service/http/Account.h"
#include "service/pages/LastLoginTime.h"
#include "service/text/LineStream.h"

namespace jubo {

// Clears hasNext, then reads page `page`. Failures of the page read pass through unchanged,
// leaving the list as it was (and hasNext clear).
void ReadLastLoginTimes(const CAccount& account, std::vector<LastLoginTime>& list, int page, bool& hasNext);

// Replaces the list by the page's entries; sets hasNext when the page links to a next page
// and never clears it.
void ParseLastLoginTimes(CLineStream& stream, std::vector<LastLoginTime>& list, bool& hasNext);

}  // namespace jubo
