/*
 * Runs libcurl's global set-up at most once per process, keeps whether it worked for later checks,
 * and copies parts of a parsed address into owned strings.
 */
#include "service/http/CurlHandles.h"

#include <atomic>
#include <mutex>

namespace jubo {
namespace {

std::once_flag gStarted;
std::atomic<bool> gReady{false};

}  // namespace

bool StartCurl() {
  std::call_once(gStarted, [] { gReady.store(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK); });
  return gReady.load();
}

bool CurlReady() { return gReady.load(); }

std::string CurlUrlPart(CURLU* url, CURLUPart part, unsigned flags) {
  char* text = nullptr;
  std::string value;
  if (curl_url_get(url, part, &text, flags) == CURLUE_OK && text) value = text;
  // curl_free accepts null, so the text is released on every path, whether or not the part was
  // found.
  curl_free(text);
  return value;
}

}  // namespace jubo
