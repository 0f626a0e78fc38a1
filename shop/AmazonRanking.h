#pragma once
// One shop ranking: its products, read from the web service and given their thumbnails on
// the reader thread, and drawn one product at a time by the window.
//
// imagesReady hands a ranking over: the reader thread sets it (release) only once it has
// finished with the items, and the main thread touches the items only of a ranking whose
// flag it has seen set (acquire). Nothing changes a ranking after that.
#include "shop/AmazonItem.h"
#include "shop/Thumbnail.h"

#include <atomic>
#include <string>
#include <vector>

class AmazonRanking {
 public:
  AmazonRanking() = default;
  AmazonRanking(const AmazonRanking&) = delete;
  AmazonRanking& operator=(const AmazonRanking&) = delete;
  virtual ~AmazonRanking() = default;

  // The signed request path, afresh on every call (it carries the time); throws texts.
  virtual void GetRequestPath(std::string& path) = 0;
  // The caption shown with product number index (0-based), UTF-8.
  virtual void GetCaption(std::string& caption, int index) = 0;
  // Whether product number index belongs to what is shown.
  virtual bool IsValidIndex(int index);
  virtual void GetTitle(std::wstring& title) = 0;

  // Reader thread. Up to two attempts, 1000 ms after each failed one. The web service's
  // no-match answer leaves as CAmazonException.
  bool Read();
  // One fetch and parse into items, which are emptied first; false when the fetch failed.
  bool ReadOnce();
  // Some item has a thumbnail address, and every item an id and a title.
  bool IsValid() const;
  // Up to two thumbnail passes; sets imagesReady after the first one that leaves an image.
  bool DownloadImages();
  // Downloads the thumbnail of each shown item and decodes it into the item's picture, here
  // on the reader thread, so that the window only draws.
  void DownloadImagesOnce();
  bool HasAnyImage();

  // Main thread, ready rankings only. False when index is not shown or has no item.
  // Otherwise gives the caption, a line feed and the title, and the item's associate link
  // (empty when its id is not ten letters and digits), and draws its picture.
  bool DrawItem(IThumbnailCanvas& canvas, std::string& link, std::wstring& title, std::string& caption, int index);
  // White square; the picture in it, or "No Image" when it is empty.
  static void DrawThumbnail(IThumbnailCanvas& canvas, const ThumbnailPicture& picture);

  std::vector<AmazonItem> items;
  bool loaded = false;  // a read gave a valid answer
  std::atomic<bool> imagesReady{false};
};

// The associate link of a product; empty when the id is not ten letters and digits.
std::string AmazonItemLink(const std::string& asin);
