#pragma once
// A proxy that refuses the request (407 Proxy Authentication Required, an answer that only a
// proxy gives) has not reached the service: its page is no page of the service's, and the
// request fails as a transport failure does.
#include "service/http/ServiceHost.h"

#include <string>

namespace jubo {

inline constexpr long kProxyAuthenticationRequired = 407;

// The text exception of that failure: names the proxy by its host and port, never by the user
// name and password its address may carry; the service's host when no proxy is set. The text
// lives as long as the process, as a thrown text must.
const char* ProxyRefusedText(const std::string& proxy, const ServiceHost& service);

}  // namespace jubo
