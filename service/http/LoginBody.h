#pragma once
// The login form that the page access posts to "/login.pl".
#include "service/http/Account.h"

#include <string>

namespace jubo {

// "email=", the e-mail address, "&password=", the password,
// "&next_url=/home.pl&sticky=on"; both values form-URL-encoded as the bytes the account
// holds. Replaces body.
void BuildLoginBody(const CAccount& account, std::string& body);

}  // namespace jubo
