#include "service/http/PageChecks.h"

#include "common/NeverDestroyed.h"
#include "platform/CodePage.h"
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

// Pages are searched for their markers line by line before (or while) they are read. A
// marker that begins with an ASCII character can match in the page's own bytes only where a
// character begins (no byte of a multibyte character is one in the code pages of pages),
// so the bytes are searched as they are and match exactly where the decoded text would;
// only a marker that begins otherwise is searched in decoded lines.
bool ContainsLine(CLineStream& stream, const std::wstring& text) {
  std::string bytes;
  if (!text.empty() && text[0] < 0x80 && platform::EncodeCodePage(stream.GetCodePage(), text, bytes)) {
    return stream.SkipPastLineWith(bytes);
  }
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
