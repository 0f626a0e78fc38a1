#pragma once
// One product of a shop ranking.
#include "shop/Thumbnail.h"

#include <string>
#include <vector>

struct AmazonItem {
  std::string asin;                // the product identifier
  std::vector<unsigned char> imageData;  // the downloaded thumbnail (JPEG expected); dropped once decoded
  int imageSize = 0;               // bytes downloaded; 0: no thumbnail
  ThumbnailPicture picture;        // imageData decoded by the reader thread; empty: "No Image"
  std::string imageUrl;            // the small image's address
  int width = 0;                   // the small image's size in pixels
  int height = 0;
  std::wstring title;

  AmazonItem() { Clear(); }
  void Clear() {
    asin.clear();
    std::vector<unsigned char>().swap(imageData);
    imageSize = 0;
    picture = ThumbnailPicture{};
    imageUrl.clear();
    width = 0;
    height = 0;
    title.clear();
  }
};
