#include "service/http/PageChecks.h"

#include "common/NeverDestroyed.h"
#include "service/text/LineSearch.h"

#include <boost/regex.hpp>

namespace jubo {
namespace {

// Built once and never destroyed: a worker left running at exit may still be checking a page.
struct Checks {
  const std::wstring loginPageMarker = L"<!--//////////ログイン///////////-->";
  const std::wstring errorPageTitle = L"<title>500 Internal Server Error</title>";
  const LinePattern refresh{L"<meta http-equiv=\"refresh\" content=\"0;url=(.+)\">"};
};

const Checks& GetChecks() { return NeverDestroyed<Checks>(); }

}  // namespace

bool ContainsLine(CLineStream& stream, const std::wstring& text) {
  std::wstring line;
  while (stream.GetLine(line)) {
    if (LineHasMarker(line, text)) return true;
  }
  return false;
}

bool IsLoginPage(CLineStream& stream) { return ContainsLine(stream, GetChecks().loginPageMarker); }

bool IsInternalServerError(CLineStream& stream) { return ContainsLine(stream, GetChecks().errorPageTitle); }

bool GetRefreshUrl(CLineStream& stream, std::wstring& address) {
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, GetChecks().refresh)) {
      address = match.str(1);
      return true;
    }
  }
  return false;
}

}  // namespace jubo
