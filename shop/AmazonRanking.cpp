/*
 * Implements the part that all shop rankings share: reading and checking the product list,
 * fetching and decoding thumbnails on the reader thread, and drawing one product for the window.
 * Read retries ReadOnce until IsValid accepts the items. DownloadImages then runs
 * DownloadImagesOnce passes until HasAnyImage holds, and only after that sets imagesReady.
 * Subclasses supply the request path, the captions and the title.
 */
#include "shop/AmazonRanking.h"

#include "platform/Sleeper.h"
#include "platform/StopSignal.h"
#include "shop/AmazonReader.h"
#include "shop/AmazonSession.h"
#include "shop/ShopSettings.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace {

constexpr int kReadAttempts = 2;
constexpr int kImagePasses = 2;
constexpr int kDownloadAttempts = 2;
constexpr std::chrono::milliseconds kFailedReadPause{1000};

// E.g. "B000123ABC" passes, while a nine-character id or one containing a dash fails.
bool IsProductId(const std::string& asin) {
  if (asin.size() != 10) return false;
  for (const char c : asin) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

// The base ranking shows every index.
bool AmazonRanking::IsValidIndex(int) { return true; }

bool AmazonRanking::Read() {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    // A fetch that succeeds but yields unusable items, e.g. none with a thumbnail address, is
    // retried like a failed fetch.
    if (ReadOnce() && IsValid()) {
      loaded = true;
      return true;
    }
    // The pause also follows the last failed attempt, before false is returned.
    platform::Sleep(kFailedReadPause);
  }
  return false;
}

bool AmazonRanking::ReadOnce() {
  // What an earlier attempt parsed would stand twice in the ranking.
  items.clear();
  try {
    // A fresh session for each attempt. A text thrown by the session, by GetRequestPath or by the
    // parse counts as a failed attempt, while CAmazonException passes through.
    CAmazonSession session;
    std::string path;
    GetRequestPath(path);
    std::vector<char> body;
    if (!session.Get(path, body)) return false;
    CAmazonReader reader(items);
    reader.ParseText(std::string_view(body.data(), body.size()));
    return true;
  } catch (const char*) {
    return false;
  }
}

bool AmazonRanking::IsValid() const {
  bool anyImage = false;
  for (const AmazonItem& item : items) {
    if (item.asin.empty() || item.title.empty()) return false;
    if (!item.imageUrl.empty()) anyImage = true;
  }
  // An empty list has no image address and is therefore invalid.
  return anyImage;
}

bool AmazonRanking::DownloadImages() {
  for (int pass = 0; pass < kImagePasses; ++pass) {
    DownloadImagesOnce();
    if (HasAnyImage()) {
      imagesReady.store(true, std::memory_order_release);
      return true;
    }
  }
  return false;
}

void AmazonRanking::DownloadImagesOnce() {
  // The loop stops at the first index that is not shown, so the items after it get no picture.
  for (std::size_t i = 0; i < items.size() && IsValidIndex(static_cast<int>(i)); ++i) {
    if (platform::StopRequested()) return;
    AmazonItem& item = items[i];
    if (item.imageUrl.empty()) continue;
    for (int attempt = 0; attempt < kDownloadAttempts; ++attempt) {
      bool done = false;
      try {
        CAmazonSession session;
        done = session.Download(item.imageUrl, item.imageData, item.imageSize);
      } catch (const char*) {
        done = false;
      }
      if (done) break;
      // A failed attempt leaves no partial bytes for the next attempt or for the decoder.
      std::vector<unsigned char>().swap(item.imageData);
      item.imageSize = 0;
    }
    // No more than the bytes the session reported and the buffer holds; a negative size counts as
    // zero, and after two failures the size is 0.
    const std::size_t size = std::min(static_cast<std::size_t>(std::max(item.imageSize, 0)), item.imageData.size());
    item.picture = MakeThumbnailPicture(item.imageData.data(), size);
    std::vector<unsigned char>().swap(item.imageData);  // drawn from the picture alone
  }
}

bool AmazonRanking::HasAnyImage() {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!IsValidIndex(static_cast<int>(i))) return true;
    if (items[i].imageSize != 0) return true;
  }
  return false;
}

bool AmazonRanking::DrawItem(IThumbnailCanvas& canvas, std::string& link, std::wstring& title, std::string& caption,
                             int index) {
  if (!IsValidIndex(index) || index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  const AmazonItem& item = items[static_cast<std::size_t>(index)];
  GetCaption(caption, index);
  title = L"\n" + item.title;
  link = AmazonItemLink(item.asin);
  DrawThumbnail(canvas, item.picture);
  return true;
}

void AmazonRanking::DrawThumbnail(IThumbnailCanvas& canvas, const ThumbnailPicture& picture) {
  canvas.FillWhite(kThumbnailSquare);
  if (picture.Empty()) {
    canvas.DrawNoImage(kThumbnailSquare);
    return;
  }
  canvas.DrawImage(picture.image, picture.left, picture.top);
}

std::string AmazonItemLink(const std::string& asin) {
  if (!IsProductId(asin)) return {};
  std::string link = "http://";
  link += ShopLinkHost();
  link += "/exec/obidos/redirect?link_code=as2&path=ASIN/";
  link += asin;
  link += "&tag=";
  link += AssociateTag;
  link += "&camp=247&creative=1211";
  return link;
}
