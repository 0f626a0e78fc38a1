#pragma once
// Tests of a service answer. Each reads lines from the stream's current position and
// consumes them; a caller that needs the page again rewinds the stream first.
#include "service/text/LineStream.h"

#include <string>

namespace jubo {

// Reads lines until one contains the text (an exact, case-sensitive substring); true when
// one does, the stream then positioned after it.
bool ContainsLine(CLineStream& stream, const std::wstring& text);

// The service's login page: its marker comment.
bool IsLoginPage(CLineStream& stream);

// The service's error page: its title.
bool IsInternalServerError(CLineStream& stream);

// Finds the first refresh instruction and stores its target (group 1 of the refresh
// expression: greedy, so it runs to the last `">` of that line). False, with address
// untouched, when the stream ends first.
bool GetRefreshUrl(CLineStream& stream, std::wstring& address);

}  // namespace jubo
