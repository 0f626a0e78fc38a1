// The login-aware page access declared in Session.h: one session per access; the login
// page answered to a request brings a login with the command's account and the request
// once more (the browser's login that the request carried is marked refused). Another
// account's login in the cookie store is dropped first: a command built before the account
// changed may have logged in as the old one.
#include "service/commands/Exceptions.h"
#include "service/http/CookieStore.h"
#include "service/http/LoginBody.h"
#include "service/http/PageChecks.h"
#include "service/http/Session.h"
#include "service/http/SessionTexts.h"

#include <cstdint>
#include <functional>

namespace jubo {
namespace {

constexpr const char* kLoginPath = "/login.pl";

using Request = std::function<std::unique_ptr<CLineStream>(CSession&)>;

std::unique_ptr<CLineStream> Answered(std::unique_ptr<CLineStream> answer) {
  if (!answer) throw kReadFailedText;
  return answer;
}

// The login form is posted like any other, but sending it again posts nothing twice: when it
// may have reached the service unanswered, it fails as a read does, and the attempt loop
// tries the whole access again.
std::unique_ptr<CLineStream> PostLogin(CSession& session, const CAccount& account) {
  std::string body;
  BuildLoginBody(account, body);
  try {
    return Answered(session.Post(kLoginPath, body));
  } catch (const CUnconfirmedPostException&) {
    throw kReadFailedText;
  }
}

std::unique_ptr<CLineStream> AccessPage(const CAccount& account, const Request& request) {
  DropOtherAccountsLogin(account);
  const std::uint64_t browserLogin = BrowserLoginInStore();
  CSession session;
  std::unique_ptr<CLineStream> page = Answered(request(session));
  if (IsInternalServerError(*page)) throw CInternalServerErrorException();
  page->Rewind();
  if (IsLoginPage(*page)) {
    // A browser's login that the service no longer knows: not to be taken from the browser again.
    RefuseBrowserLogin(browserLogin);
    const std::unique_ptr<CLineStream> login = PostLogin(session, account);
    std::wstring address;  // where the service sends the browser next; the page asked for is what counts
    if (!GetRefreshUrl(*login, address)) {
      login->Rewind();
      if (IsInternalServerError(*login)) throw CInternalServerErrorException();
      throw CLoginException(kLoginFailedMessage);
    }
    RecordLogin(account);
    page = Answered(request(session));
    // The page asked again gets the error-page test of the first answer: taken as a plain
    // page, an error would read as an empty one and be reported as success.
    if (IsInternalServerError(*page)) throw CInternalServerErrorException();
    page->Rewind();
    if (IsLoginPage(*page)) throw CLoginException(kLoginFailedMessage);
  }
  page->Rewind();
  return page;
}

}  // namespace

std::unique_ptr<CLineStream> CSession::ReadPage(const CAccount& account, const std::string& path) {
  return AccessPage(account, [&path](CSession& session) { return session.Get(path); });
}

std::unique_ptr<CLineStream> CSession::PostPageWithLogin(const CAccount& account, const std::string& path,
                                                         const std::string& formBody) {
  return AccessPage(account, [&](CSession& session) { return session.Post(path, formBody); });
}

std::unique_ptr<CLineStream> CSession::PostMultipartWithLogin(const CAccount& account, const std::string& path,
                                                              const MultipartBody& body) {
  return AccessPage(account, [&](CSession& session) { return session.PostMultipart(path, body); });
}

}  // namespace jubo
