/*
 * Fetches service pages and image bytes over one CShopTransfer, which the session creates on
 * construction and recreates on demand after Close. Get builds an http address from the stored
 * host and a path. Download first points the session at the image's own host, closing the old
 * transfer. Both send up to kMaxSends times, pausing after each send that brought no usable
 * answer, and give up on a stop request.
 */
#include "shop/AmazonSession.h"

#include "platform/Sleeper.h"
#include "platform/StopSignal.h"
#include "service/http/SessionTexts.h"
#include "shop/ShopSettings.h"
#include "shop/ShopTransfer.h"

#include <chrono>

namespace {

constexpr int kMaxSends = 5;
constexpr std::chrono::milliseconds kGetPause{1000};
constexpr std::chrono::milliseconds kDownloadPause{500};
constexpr std::size_t kMaxUrlPart = 255;  // of a download's host, and of its path with the query

const std::vector<std::string>& GetHeaders() {
  static const std::vector<std::string> headers{"Accept: text/*", "Accept-Language: ja", "Pragma: no-cache",
                                                "Cache-Control: no-cache"};
  return headers;
}

const std::vector<std::string>& ImageHeaders() {
  static const std::vector<std::string> headers{"Accept: image/jpeg, image/gif, image/png", "Pragma: no-cache",
                                                "Cache-Control: no-cache"};
  return headers;
}

bool IsSuccess(long status) { return status >= 200 && status < 300; }

}  // namespace

// The host text is read once here, so a later change of the shop hosts does not reach a session
// that already exists.
CAmazonSession::CAmazonSession() : server_(ShopServiceHost()) { Connect(); }

CAmazonSession::~CAmazonSession() { Close(); }

void CAmazonSession::Connect() {
  // Closing first means the old transfer is gone before the new one is made, so a session holds at
  // most one.
  Close();
  transfer_ = std::make_unique<CShopTransfer>();
}

void CAmazonSession::Close() { transfer_.reset(); }

void CAmazonSession::EnsureConnected() {
  if (!transfer_) Connect();
}

bool CAmazonSession::Get(const std::string& path, std::vector<char>& body) {
  EnsureConnected();
  if (path.empty() || path.front() != '/') throw jubo::kRequestFailedText;
  const std::string url = "http://" + server_ + path;
  for (int send = 1; send <= kMaxSends; ++send) {
    if (platform::StopRequested()) return false;
    CShopTransfer::Answer answer = transfer_->Fetch(url, GetHeaders());
    if (answer.answered) {
      // An answer with an empty body is final: it ends with false, without another send.
      if (answer.body.empty()) return false;
      body = std::move(answer.body);
      return true;
    }
    if (answer.stopped) return false;
    platform::Sleep(kGetPause);
  }
  return false;
}

bool CAmazonSession::Download(const std::string& url, std::vector<unsigned char>& bytes, int& count) {
  ShopUrl target;
  if (!ParseShopUrl(url, target) || target.site.host.size() > kMaxUrlPart || target.pathLength > kMaxUrlPart) {
    return false;
  }
  Close();
  server_ = target.site.host;
  EnsureConnected();
  for (int send = 1; send <= kMaxSends; ++send) {
    if (platform::StopRequested()) return false;
    CShopTransfer::Answer answer = transfer_->Fetch(target.url, ImageHeaders());
    // An answered status outside 200 to 299 ends the download. A success with an empty body falls
    // through to the pause and is sent again.
    if (answer.answered && !IsSuccess(answer.status)) return false;
    if (answer.answered && !answer.body.empty()) {
      bytes.assign(answer.body.begin(), answer.body.end());
      count = static_cast<int>(bytes.size());
      return true;
    }
    if (answer.stopped) return false;
    platform::Sleep(kDownloadPause);
  }
  return false;
}
