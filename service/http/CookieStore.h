#pragma once
// The one cookie store of the process. Every session keeps and sends its cookies here, so
// a login made by one session serves the later ones on any thread, and a cookie copied in
// from the browser's session serves them all the same.
#include <curl/curl.h>

#include <string>

namespace jubo {

// The shared store, for attaching to a transfer (CURLOPT_SHARE); null when libcurl could
// not be set up.
CURLSH* CookieShare();

// Stores a session cookie (host-only, path "/") for the service's host. False, with the
// store unchanged, for a name or value that the cookie syntax cannot carry.
bool SetServiceCookie(const std::string& name, const std::string& value);

// Forgets every cookie; the store holds the service's alone. A changed account drops the
// old login's session so, and tests start from an empty store.
void ClearCookies();

}  // namespace jubo
