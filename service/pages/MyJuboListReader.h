#pragma once
// The user's friends from the simple friend list ("/list_friend_simple.pl"), page after page.
#include "service/http/Account.h"
#include "service/pages/MyJubo.h"
#include "service/text/LineStream.h"

#include <vector>

namespace jubo {

// At most this many pages are read, 1000 ms apart.
inline constexpr int kMaxMyJuboListPages = 26;

// The vector becomes the friends of every page, page 1 first. The page access's failures
// pass through, as does a text exception for a later page that holds no list at all (a
// maintenance page): a partial list would report friends who have not left.
void ReadMyJuboList(const CAccount& account, std::vector<MyJubo>& friends);

// Appends the friends of one page and sets nextPage to the page's next-page link, 0 when
// there is none. False when the page holds no list.
bool ParseMyJuboList(std::vector<MyJubo>& friends, CLineStream& stream, int& nextPage);

}  // namespace jubo
