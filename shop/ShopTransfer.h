#pragma once
// The shop client's transfers, on the service library's libcurl transfer: the same
// time-outs, stop request, user agent, proxy rule and http/https limit as every other
// transfer of the program. Redirects are followed only to the same site: scheme, host and port.
// They keep and send no cookies: the service's login stays with the service's reads.
#include "service/http/ParsedUrl.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace jubo {
struct TransferHandles;
}

class CShopTransfer {
 public:
  struct Answer {
    bool answered = false;  // a whole answer arrived (a body over the cap counts as whole at the cut)
    bool stopped = false;   // the calling thread's stop request ended it
    long status = 0;
    std::vector<char> body;  // exactly the bytes that were read
  };

  // Throws the client's set-up texts when libcurl cannot be set up.
  CShopTransfer();
  CShopTransfer(const CShopTransfer&) = delete;
  CShopTransfer& operator=(const CShopTransfer&) = delete;
  ~CShopTransfer();

  // One GET of an absolute http or https address; throws the request-creation text when
  // the request cannot be set up.
  Answer Fetch(const std::string& url, const std::vector<std::string>& headers);

 private:
  std::unique_ptr<jubo::TransferHandles> handles_;
};

struct ShopUrl {
  std::string url;  // as libcurl normalised it
  jubo::UrlSite site;
  std::size_t pathLength = 0;  // of the path with its query
};

// An http or https address; false for anything else.
bool ParseShopUrl(const std::string& text, ShopUrl& out);
