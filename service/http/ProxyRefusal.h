#pragma once
// A proxy that refuses the request has not reached the service: its page is no page of the
// service's, and the request fails as a transport failure does. It answers 407 Proxy
// Authentication Required, or, as tinyproxy does to a wrong password, 401 Unauthorized: the
// service signs in with cookies and its form, never by HTTP authentication, so a 401 that
// comes while a proxy is set is the proxy's.
#include "service/http/ServiceHost.h"

#include <string>

namespace jubo {

inline constexpr long kProxyAuthenticationRequired = 407;
inline constexpr long kUnauthorized = 401;

// Whether an answer of this status, with the proxy set (empty for none), is the proxy's refusal.
bool IsProxyRefusal(long status, const std::string& proxy);

// The text exception of that failure, naming the status: names the proxy by its host and port,
// never by the user name and password its address may carry; the service's host when no proxy
// is set. The text lives as long as the process, as a thrown text must.
const char* ProxyRefusedText(const std::string& proxy, const ServiceHost& service,
                             long status = kProxyAuthenticationRequired);

}  // namespace jubo
