#pragma once
// The communities a user has joined ("/list_community.pl"), read page after page.
#include "service/http/Account.h"
#include "service/pages/CommunityItem.h"
#include "service/text/LineStream.h"

namespace jubo {

// At most this many pages are read, 1000 ms apart.
inline constexpr int kMaxCommunityListPages = 21;

// The list becomes the placeholder (id 0) followed by the communities of every page. The
// page access's failures pass through, as does a text exception for a later page that
// holds no list at all (a maintenance page): the list read so far is then incomplete.
void ReadCommunityList(const CAccount& account, int userId, CCommunityList& communities);

// Appends the communities of one page (it never clears the list) and sets nextPage to the
// page's next-page link, 0 when there is none. False when the page holds no list.
bool ParseCommunityList(CCommunityList& communities, CLineStream& stream, int& nextPage);

}  // namespace jubo
