#include "service/http/CurlHandles.h"

namespace jubo {

bool CurlReady() {
  // Function-local static: initialised once, whatever thread asks first.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace jubo
