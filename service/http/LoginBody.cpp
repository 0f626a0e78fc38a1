/*
 * Form-encodes the account's address and password, so an '&' or '=' in either cannot break the
 * fields, and assembles the login post.
 */
#include "service/http/LoginBody.h"

#include "service/text/TextConversion.h"

namespace jubo {

void BuildLoginBody(const CAccount& account, std::string& body) {
  std::string email;
  std::string password;
  UrlEncode(email, account.Email());
  UrlEncode(password, account.Password());
  body = "email=" + email + "&password=" + password + "&next_url=/home.pl&sticky=on";
}

}  // namespace jubo
