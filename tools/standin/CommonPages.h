#pragma once
// The pages the service answers whatever was asked: the login page, the refresh page of a
// login that succeeded, its error page and the page for an unknown address. UTF-8 text.
#include <string>

namespace standin {

std::string LoginPageText();
std::string RefreshPageText(const std::string& target);
std::string ErrorPageText();
std::string NotFoundPageText();

}  // namespace standin
