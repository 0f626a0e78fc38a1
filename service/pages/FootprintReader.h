#pragma once
// Reads the first visitor page into a FootprintList.
#include "service/http/Account.h"
#include "service/pages/Footprint.h"
#include "service/text/LineStream.h"

namespace jubo {

// Failures of the page read pass through unchanged; the list is then left as it was.
// Only the first page is read; its next-page link is not followed.
void ReadFootprints(const CAccount& account, FootprintList& list);

// Replaces the list's content by what the page holds; a page without the total line
// yields total 0 and no visits.
void ParseFootprints(CLineStream& stream, FootprintList& list);

}  // namespace jubo
