#include "tools/standin/shop/ShopPages.h"

#include "tools/standin/shop/ShopAnswers.h"
#include "tools/standin/shop/ShopCatalogue.h"
#include "tools/standin/shop/ShopJpeg.h"
#include "tools/standin/shop/ShopSignature.h"

#include <cstdint>
#include <random>

namespace standin {
namespace {

// The first parameter of that name in the query, percent-decoded; false when absent.
bool QueryParameter(const std::string& query, const std::string& name, std::string& value) {
  // Start may equal the size, so an empty query or a trailing "&" still yields one empty pair; a
  // name without "=" matches with an empty value.
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (ShopPercentDecode(pair.substr(0, equals)) == name) {
      value = equals == std::string::npos ? std::string() : ShopPercentDecode(pair.substr(equals + 1));
      return true;
    }
    start = end + 1;
  }
  return false;
}

Reply Xml(std::string text, int status = 200) {
  Reply reply = Reply::Bytes(std::move(text), status);
  reply.headers.emplace_back("Content-Type", "text/xml;charset=UTF-8");
  return reply;
}

Reply Error(int status, const std::string& code, const std::string& message) {
  return Xml(ErrorAnswer(code, message), status);
}

// Ten upper-case letters and digits of their own for product number n of a search.
std::string GeneratedId(const std::string& key, int n) {
  // Mixes the key and then n with 64-bit FNV-1a and takes nine base-36 digits after a leading B,
  // so the same search gives the same ten-character ids on every request.
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  hash = (hash ^ static_cast<std::uint64_t>(n)) * 1099511628211ull;
  std::string id = "B";
  for (int i = 0; i < 9; ++i) {
    id += kDigits[hash % 36];
    hash /= 36;
  }
  return id;
}

std::vector<ShopItem> GeneratedItems(const std::string& key, const std::string& label, int count) {
  std::vector<ShopItem> items;
  // Numbers run from 1 to count; a count of 0 or less yields no items, which the search answers as
  // no match.
  for (int n = 1; n <= count; ++n) {
    ShopItem item;
    item.asin = GeneratedId(key, n);
    item.title = label + " 売れ筋 " + std::to_string(n) + "（サンプル＆デモ）";
    items.push_back(std::move(item));
  }
  return items;
}

Reply RenderItemSearch(Model& model, const Request& request) {
  const ShopCatalogue& shop = model.Part<ShopCatalogue>();
  std::string signature;
  std::string accessKey;
  // The checks run in a fixed order, each with its own error: a missing Signature is 400, an
  // unknown or unset access key 403, a wrong signature 403, and only then a bad Operation 400.
  if (!QueryParameter(request.query, "Signature", signature)) {
    return Error(400, "MissingParameter", "The request must contain the parameter Signature.");
  }
  if (!QueryParameter(request.query, "AWSAccessKeyId", accessKey) || shop.accessKeyId.empty() ||
      accessKey != shop.accessKeyId) {
    return Error(403, "InvalidClientTokenId", "The AWS Access Key Id you provided does not exist in our records.");
  }
  // The Host header as sent, port included, is both signed over and reused below as the base of
  // the image addresses.
  const std::string host = request.Header("Host");
  if (shop.secretKey.empty() || signature != ExpectedSignature(shop.secretKey, host, request.path, request.query)) {
    return Error(403, "SignatureDoesNotMatch",
                 "The request signature we calculated does not match the signature you provided.");
  }
  std::string operation;
  if (!QueryParameter(request.query, "Operation", operation) || operation != "ItemSearch") {
    return Error(400, "AWS.InvalidOperationParameter", "The Operation parameter is invalid.");
  }

  std::string key;
  std::string label;
  std::string searchIndex;
  std::string browseNode;
  std::string keywords;
  // BrowseNode wins over Keywords when both are present; a missing SearchIndex stays empty, so
  // node 465610 gives the key "node::465610".
  if (QueryParameter(request.query, "BrowseNode", browseNode)) {
    QueryParameter(request.query, "SearchIndex", searchIndex);
    key = ShopCatalogue::NodeKey(searchIndex, browseNode);
    label = searchIndex + " " + browseNode;
  } else if (QueryParameter(request.query, "Keywords", keywords)) {
    key = ShopCatalogue::WordKey(keywords);
    label = keywords;
  } else {
    return Error(400, "AWS.MinimumParameterRequirement", "Your request should have at least one parameter.");
  }

  std::vector<ShopItem> items;
  // A listing that exists but is empty answers no match without falling back to generated items.
  if (const auto found = shop.listings.find(key); found != shop.listings.end()) {
    items = found->second;
  } else {
    items = GeneratedItems(key, label, shop.generatedItems);
  }
  if (items.empty()) return Xml(NoExactMatchesAnswer());
  return Xml(ItemSearchAnswer(items, "http://" + host));
}

Reply RenderThumbnail(Model& model, const Request& request) {
  std::string asin;
  if (!QueryParameter(request.query, "asin", asin) || asin.empty()) return Reply::Page("Not Found\n", 404);
  // Unlisted ids, generated ones included, keep the default ShopItem and so get a JPEG 56 wide and
  // 75 high.
  ShopItem item;
  if (const ShopItem* listed = model.Part<ShopCatalogue>().Find(asin)) item = *listed;
  switch (item.image) {
    case ShopItem::Image::None:
    case ShopItem::Image::NotFound:
      return Reply::Page("Not Found\n", 404);
    case ShopItem::Image::Corrupt: {
      Reply reply = Reply::Bytes(std::string("\xFF\xD8\xFF\xE0") + " this is no JPEG image at all");
      reply.headers.emplace_back("Content-Type", "image/jpeg");
      return reply;
    }
    case ShopItem::Image::RepeatedScans: {
      // About 700 scans over a megapixel, in 24 KiB.
      Reply reply = Reply::Bytes(MakeRepeatedScanJpeg(1024, 24 * 1024));
      reply.headers.emplace_back("Content-Type", "image/jpeg");
      return reply;
    }
    case ShopItem::Image::Jpeg:
      break;
  }
  // MakeJpeg returns no bytes for a width or height that is not positive, so such an item answers
  // 200 with an empty image/jpeg body.
  Reply reply = Reply::Bytes(MakeJpeg(item.width, item.height, ColourOf(asin)));
  reply.headers.emplace_back("Content-Type", "image/jpeg");
  return reply;
}

// Ignores the model and the request and answers the same fixed GIF bytes every time.
Reply RenderTrackingImage(Model&, const Request&) {
  static const unsigned char kPixel[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF,
                                         0, 0, 0, '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0,
                                         1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
  Reply reply = Reply::Bytes(std::string(reinterpret_cast<const char*>(kPixel), sizeof kPixel));
  reply.headers.emplace_back("Content-Type", "image/gif");
  return reply;
}

}  // namespace

void InstallShopPages(Site& site) {
  site.AddPage("/onca/xml", &RenderItemSearch, Access::Public);
  site.AddPage("/shop/thumbnail", &RenderThumbnail, Access::Public);
  site.AddPage("/e/ir", &RenderTrackingImage, Access::Public);
}

// Each character is drawn on its own from std::random_device; the ranges 0 to 35 and 0 to 63 match
// the two alphabets' lengths without their terminating nul, and both outputs are cleared first so
// no earlier contents remain.
void MakeShopTestKey(std::string& accessKeyId, std::string& secretKey) {
  static constexpr char kKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr char kSecretAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::random_device source;
  std::uniform_int_distribution<int> keyCharacter(0, 35);
  std::uniform_int_distribution<int> secretCharacter(0, 63);
  accessKeyId.clear();
  secretKey.clear();
  for (int i = 0; i < 20; ++i) accessKeyId += kKeyAlphabet[keyCharacter(source)];
  for (int i = 0; i < 40; ++i) secretKey += kSecretAlphabet[secretCharacter(source)];
}

}  // namespace standin
