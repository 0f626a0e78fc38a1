// "/login.pl": the login form, and its post. The right e-mail and password answer the
// refresh page and the session cookies; anything else the login page again.
#include "tools/standin/CommonPages.h"
#include "tools/standin/PageRegistry.h"

namespace standin {
namespace {

Reply RenderLogin(Model& model, const Request& request) {
  if (request.method != "POST") return Reply::Page(LoginPageText());
  const std::string email = request.FormValue("email");
  const std::string password = request.FormValue("password");
  if (model.password.empty() || email != model.email || password != model.password) {
    return Reply::Page(LoginPageText());
  }
  std::string next = request.FormValue("next_url");
  if (next.empty() || next.front() != '/' || next.find_first_of("\"<>") != std::string::npos) next = "/home.pl";
  Reply reply = Reply::Page(RefreshPageText(next));
  reply.headers.emplace_back("Set-Cookie", "BF_SESSION=" + model.OpenSession() + "; path=/");
  reply.headers.emplace_back("Set-Cookie", "BF_STAMP=" + model.Stamp() + "; path=/");
  return reply;
}

const PageRegistration kLogin{"/login.pl", &RenderLogin, Access::Public};

}  // namespace
}  // namespace standin
