#include "service/pages/FootprintReader.h"

#include "common/NeverDestroyed.h"
#include "platform/Clock.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"
#include "service/http/Session.h"

#include <boost/regex.hpp>

#include <memory>
#include <string>

namespace jubo {
namespace {

constexpr const char* kFootprintPath = "/show_log.pl";

// Never destroyed: a worker left running at exit may still be reading a page.
struct Patterns {
  // The blanks are ideographic spaces and the colon is full-width, as the page writes them.
  const LinePattern total{LR"re(<p>総アクセス数　：　<strong>([0-9]+)</strong></p>)re"};
  const LinePattern visit{
      LR"re(<span class="date">([0-9]+)月([0-9]+)日 ([0-9]+):([0-9]+)</span><span class="name"><a href="show_friend\.pl\?id=([0-9]+)">([^<]+)</a>)re"};
};

}  // namespace

void ParseFootprints(CLineStream& stream, FootprintList& list) {
  // Parsed aside and moved in whole, so an exception leaves the list as it was.
  const Patterns& patterns = NeverDestroyed<Patterns>();
  FootprintList page;
  const platform::LocalTime now = platform::Now();
  std::wstring line;
  boost::wsmatch match;
  bool totalSeen = false;
  while (stream.GetLine(line)) {
    if (!totalSeen) {
      if (SearchLine(line, match, patterns.total)) {
        page.totalAccesses = CapturedNumber(match[1]);
        totalSeen = true;
      }
      continue;
    }
    if (!SearchLine(line, match, patterns.visit)) continue;
    FootprintUser visit;
    visit.month = CapturedNumber(match[1]);
    visit.day = CapturedNumber(match[2]);
    visit.hour = CapturedNumber(match[3]);
    visit.minute = CapturedNumber(match[4]);
    visit.userId = CapturedNumber(match[5]);
    visit.name = match[6].str();
    // The page shows no year: a month later than this one was last year's.
    visit.year = visit.month > now.month ? now.year - 1 : now.year;
    page.visits.push_back(std::move(visit));
  }
  list = std::move(page);
}

void ReadFootprints(const CAccount& account, FootprintList& list) {
  const std::unique_ptr<CLineStream> page = CSession::ReadPage(account, kFootprintPath);
  ParseFootprints(*page, list);
}

}  // namespace jubo
