#pragma once
// The one cookie store of the process. Every session keeps and sends its cookies here, so
// a login made by one session serves the later ones on any thread, and a cookie copied in
// from the browser's session serves them all the same.
//
// The cookies a login leaves belong to the account that logged in: a page access for another
// account drops them before it goes out and logs in itself, so no message or diary entry goes
// out as the wrong user. Cookies brought in from the browser belong to no account and serve
// every one.
#include "service/http/Account.h"

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jubo {

// The shared store, for attaching to a transfer (CURLOPT_SHARE); null when libcurl could
// not be set up.
CURLSH* CookieShare();

// Stores a session cookie (host-only, path "/") for the service's host. False, with the
// store unchanged, for a name or value that the cookie syntax cannot carry. The cookie
// replaces an account's cookie of the same name; once all of them are replaced, the store
// holds no account's login any more.
bool SetServiceCookie(const std::string& name, const std::string& value);

// The browser's login: cookies taken from the user's browser, set together in their order (a
// name or value that the cookie syntax cannot carry is left out). Not set when the service
// refused these same values since (a browser keeps a session that the service has ended), so
// that the program's own login is not replaced by it at every import; new values are set at
// once. False when nothing was set.
bool SetBrowserLogin(const std::vector<std::pair<std::string, std::string>>& cookies);

// The browser login that a request about to go out carries, for RefuseBrowserLogin: 0 when the
// store holds none (an account's login, or another cookie set since, replaced it).
std::uint64_t BrowserLoginInStore();

// The service answered its login page to a request that carried this browser login: its values
// are not set again.
void RefuseBrowserLogin(std::uint64_t login);

// Forgets every cookie and every refused browser login; the store holds the service's alone.
// Tests start from an empty store.
void ClearCookies();

// Before a page access for the account: drops every cookie when the store holds another
// account's login.
void DropOtherAccountsLogin(const CAccount& account);

// After the account's login was accepted: the cookies now in the store are its login.
void RecordLogin(const CAccount& account);

}  // namespace jubo
