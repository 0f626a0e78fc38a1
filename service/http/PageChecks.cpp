#include "service/http/PageChecks.h"

#include "service/text/LineSearch.h"

#include <boost/regex.hpp>

namespace jubo {
namespace {

const std::wstring kLoginPageMarker = L"<!--//////////ログイン///////////-->";
const std::wstring kErrorPageTitle = L"<title>500 Internal Server Error</title>";
const boost::wregex kRefreshExpression(L"<meta http-equiv=\"refresh\" content=\"0;url=(.+)\">");

}  // namespace

bool ContainsLine(CLineStream& stream, const std::wstring& text) {
  std::wstring line;
  while (stream.GetLine(line)) {
    if (LineHasMarker(line, text)) return true;
  }
  return false;
}

bool IsLoginPage(CLineStream& stream) { return ContainsLine(stream, kLoginPageMarker); }

bool IsInternalServerError(CLineStream& stream) { return ContainsLine(stream, kErrorPageTitle); }

bool GetRefreshUrl(CLineStream& stream, std::wstring& address) {
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    if (SearchLine(line, match, kRefreshExpression)) {
      address = match.str(1);
      return true;
    }
  }
  return false;
}

}  // namespace jubo
