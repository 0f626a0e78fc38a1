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

}  // namespace jubo
