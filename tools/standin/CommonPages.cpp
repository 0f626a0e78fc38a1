/*
 * Builds fixed HTML bodies for the login, refresh, error and not-found pages. Fault::ErrorPage
 * serves the error page with status 500, while Fault::LoginPage serves the login page with Serve's
 * default status.
 */
#include "tools/standin/CommonPages.h"

#include "tools/standin/Fault.h"

namespace standin {

std::string LoginPageText() {
  return "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\">\n"
         "<title>[Jubo] ログイン</title>\n</head>\n<body>\n"
         "<!--//////////ログイン///////////-->\n"
         "<form action=\"/login.pl\" method=\"post\">\n"
         "<input type=\"text\" name=\"email\">\n<input type=\"password\" name=\"password\">\n"
         "<input type=\"hidden\" name=\"next_url\" value=\"/home.pl\">\n"
         "<input type=\"submit\" value=\"ログイン\">\n</form>\n</body>\n</html>\n";
}

// A zero-second meta refresh to target, which is inserted into the attribute as given.
std::string RefreshPageText(const std::string& target) {
  return "<html>\n<head>\n<meta http-equiv=\"refresh\" content=\"0;url=" + target +
         "\">\n</head>\n<body>\n</body>\n</html>\n";
}

std::string ErrorPageText() {
  return "<html>\n<head>\n<title>500 Internal Server Error</title>\n</head>\n<body>\n"
         "<h1>Internal Server Error</h1>\n</body>\n</html>\n";
}

std::string NotFoundPageText() {
  return "<html>\n<head>\n<title>404 Not Found</title>\n</head>\n<body>\n<h1>Not Found</h1>\n</body>\n</html>\n";
}

Fault Fault::ErrorPage() { return Serve(ErrorPageText(), 500); }

Fault Fault::LoginPage() { return Serve(LoginPageText()); }

}  // namespace standin
