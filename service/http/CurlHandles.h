#pragma once
// Owning handles for libcurl objects, and the one-time library set-up.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace jubo {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
struct CurlMultiCleanup {
  void operator()(CURLM* handle) const noexcept { curl_multi_cleanup(handle); }
};
struct CurlSlistCleanup {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
struct CurlUrlCleanup {
  void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiCleanup>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistCleanup>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlCleanup>;

// A part of a parsed address (flags as curl_url_get takes them); empty when it has none.
std::string CurlUrlPart(CURLU* url, CURLUPart part, unsigned flags = 0);

// Initialises libcurl once per process (curl_global_init is not for any thread at any time:
// StartServiceClient calls this on the main thread at start-up); false when it failed.
bool StartCurl();
// Whether StartCurl has set libcurl up.
bool CurlReady();

}  // namespace jubo
