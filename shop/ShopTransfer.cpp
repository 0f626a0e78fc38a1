#include "shop/ShopTransfer.h"

#include "service/http/CurlHandles.h"
#include "service/http/HttpTransfer.h"
#include "service/http/SessionTexts.h"

#include <strings.h>

namespace {

constexpr int kMaxRedirects = 5;

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  std::string value;
  if (curl_url_get(url, part, &text, 0) == CURLUE_OK && text) value = text;
  curl_free(text);
  return value;
}

jubo::CurlSlist HeaderList(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (!longer) {
      curl_slist_free_all(list);
      throw jubo::kRequestFailedText;
    }
    list = longer;
  }
  return jubo::CurlSlist(list);
}

}  // namespace

struct CShopTransfer::Handles {
  jubo::CurlMulti multi;  // holds the connection between requests
  jubo::CurlEasy easy;
};

CShopTransfer::CShopTransfer() {
  if (!jubo::CurlReady()) throw jubo::kClientOpenFailedText;
  auto handles = std::make_unique<Handles>();
  handles->easy.reset(curl_easy_init());
  if (!handles->easy || !jubo::PrepareHandle(handles->easy.get())) throw jubo::kClientOpenFailedText;
  handles->multi.reset(curl_multi_init());
  if (!handles->multi) throw jubo::kConnectFailedText;
  handles_ = std::move(handles);
}

CShopTransfer::~CShopTransfer() = default;

CShopTransfer::Answer CShopTransfer::Fetch(const std::string& url, const std::vector<std::string>& headers) {
  ShopUrl target;
  if (!ParseShopUrl(url, target)) throw jubo::kRequestFailedText;
  const jubo::CurlSlist list = HeaderList(headers);

  jubo::TransferResult result;
  for (int hop = 0;; ++hop) {
    result = jubo::Transfer(handles_->multi.get(), handles_->easy.get(), {target.url, list.get(), nullptr});
    if (!result.answered || !IsRedirect(result.status) || hop == kMaxRedirects) break;
    ShopUrl next;
    if (!ParseShopUrl(result.redirectUrl, next) || strcasecmp(next.host.c_str(), target.host.c_str()) != 0) break;
    target = std::move(next);
  }

  Answer answer;
  answer.answered = result.answered;
  answer.stopped = result.stopped;
  answer.status = result.status;
  if (result.answered && result.body && result.body->GetLength() > 0) {
    const char* bytes = result.body->GetBuffer();
    answer.body.assign(bytes, bytes + result.body->GetLength());
  }
  return answer;
}

bool ParseShopUrl(const std::string& text, ShopUrl& out) {
  const jubo::CurlUrl url(curl_url());
  if (!url || text.empty() || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0) return false;
  const std::string host = UrlPart(url.get(), CURLUPART_HOST);
  const std::string path = UrlPart(url.get(), CURLUPART_PATH);
  const std::string query = UrlPart(url.get(), CURLUPART_QUERY);
  if (host.empty()) return false;
  const std::string normalised = UrlPart(url.get(), CURLUPART_URL);
  if (normalised.empty()) return false;
  out.url = normalised;
  out.host = host;
  out.pathLength = path.size() + (query.empty() ? 0 : query.size() + 1);
  return true;
}
