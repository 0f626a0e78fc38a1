#pragma once
// Reads the user's home page into a CHomeInfo.
#include "service/http/Account.h"
#include "service/pages/HomeInfo.h"

namespace jubo {

// Failures of the page read pass through unchanged; the record is then left as it was.
void ReadHome(const CAccount& account, CHomeInfo& info);

}  // namespace jubo
