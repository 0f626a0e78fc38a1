#pragma once
// One HTTP exchange on a session's libcurl handles: the request goes out once, the answer
// body is gathered under the session's cut, and the transfer ends early on a stop request
// of the calling thread or when one of the session's time limits runs out (connect, idle,
// low speed, deadline). The proxy is the one the environment named at start-up.
#include "service/http/CurlHandles.h"
#include "service/text/LineStream.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace jubo {

struct TransferRequest {
  std::string url;
  const curl_slist* headers = nullptr;
  // Sent as a POST when set; the bytes must outlive the transfer.
  const std::vector<char>* body = nullptr;
};

struct TransferResult {
  // A whole answer arrived (a body longer than its cut counts as whole at the cut).
  bool answered = false;
  // Bytes of the request went out: it may have reached the service.
  bool requestSent = false;
  // The calling thread's stop request ended the transfer.
  bool stopped = false;
  long status = 0;
  // The absolute target of the answer's Location header, if any.
  std::string redirectUrl;
  // The answer body; null when it was empty.
  std::unique_ptr<CLineStream> body;
};

// The libcurl handles of a session: the multi handle holds the connection between requests.
struct TransferHandles {
  CurlMulti multi;
  CurlEasy easy;
};

// Which cookies the transfers of a handle keep and send.
enum class Cookies {
  // The process-wide store of the service's login (CookieStore.h).
  ServiceStore,
  // None at all: transfers to addresses that outside data names (the shop's answers) must
  // neither send the service's login nor set cookies into its store.
  None,
};

// Handles prepared for every transfer (PrepareHandle); throws the client's set-up texts.
std::unique_ptr<TransferHandles> OpenTransferHandles(Cookies cookies);

// The request header lines as libcurl takes them; throws the request-creation text.
CurlSlist HeaderList(const std::vector<std::string>& lines);

// A status that names another address: 301, 302, 303, 307 or 308.
bool IsRedirect(long status);

// libcurl's write callback of every transfer: gathers the answer body. Never throws into
// libcurl; a failure returns 0, which ends the transfer as a transport failure.
std::size_t WriteAnswerBytes(char* data, std::size_t size, std::size_t count, void* target) noexcept;

// Sets the options that every transfer of the handle shares; false when one is refused.
bool PrepareHandle(CURL* easy, Cookies cookies);

// Throws the request-creation text when the request cannot be set up.
TransferResult Transfer(CURLM* multi, CURL* easy, const TransferRequest& request);

}  // namespace jubo
