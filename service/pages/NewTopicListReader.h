#pragma once
// One page of the newest posts (topics, events, questionnaires) in the user's communities.
#include "service/http/Account.h"
#include "service/pages/DetailTopic.h"
#include "service/text/LineStream.h"

#include <vector>

namespace jubo {

// Reads page `page` and appends its posts; page becomes the next page's number (0 when none).
// A failed read throws the page access's exceptions and leaves posts and page as they were.
void ReadNewTopicList(const CAccount& account, std::vector<DetailTopic>& posts, int& page);

// Appends the posts of one page (it never clears posts, so the pages of a scan collect in
// one list) and sets nextPage to the page's next-page link, 0 when there is none.
void ParseNewTopicList(CLineStream& stream, std::vector<DetailTopic>& posts, int& nextPage);

}  // namespace jubo
