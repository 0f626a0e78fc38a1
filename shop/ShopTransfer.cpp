/*
 * Runs one GET through the service library's transfer and copies the result into an Answer. A
 * redirect is followed only when its target parses and lies on the same site. ParseShopUrl checks
 * an address for the http and https schemes and measures its path with the query.
 */
#include "shop/ShopTransfer.h"

#include "service/http/HttpTransfer.h"
#include "service/http/SessionTexts.h"

namespace {

constexpr int kMaxRedirects = 5;

}  // namespace

// No cookies: the addresses come from the shop's answers and may name the service's host.
CShopTransfer::CShopTransfer() : handles_(jubo::OpenTransferHandles(jubo::Cookies::None)) {}

CShopTransfer::~CShopTransfer() = default;

CShopTransfer::Answer CShopTransfer::Fetch(const std::string& url, const std::vector<std::string>& headers) {
  ShopUrl target;
  if (!ParseShopUrl(url, target)) throw jubo::kRequestFailedText;
  const jubo::CurlSlist list = jubo::HeaderList(headers);

  jubo::TransferResult result;
  // Hop 0 is the first request, so at most 6 transfers run. When the last answer is still a
  // redirect, or a redirect leaves the site or fails to parse, that redirect answer is the one
  // returned.
  for (int hop = 0;; ++hop) {
    result = jubo::Transfer(handles_->multi.get(), handles_->easy.get(), {target.url, list.get(), nullptr});
    if (!result.answered || !jubo::IsRedirect(result.status) || hop == kMaxRedirects) break;
    ShopUrl next;
    if (!ParseShopUrl(result.redirectUrl, next) || !jubo::SameSite(next.site, target.site)) break;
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
  jubo::ParsedUrl parsed;
  if (!jubo::ParseUrl(text, parsed) || (parsed.site.scheme != "http" && parsed.site.scheme != "https")) return false;
  out.url = parsed.url;
  out.site = parsed.site;
  // The '?' is counted: path "/a/b" with query "x=1" gives 4 + 1 + 3 = 8.
  out.pathLength = parsed.path.size() + (parsed.query.empty() ? 0 : parsed.query.size() + 1);
  return true;
}
