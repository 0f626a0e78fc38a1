#pragma once
// What the stand-in shop service sells: a part of the stand-in's model
// (model.Part<ShopCatalogue>()). Listings named here answer as they stand; any other search
// answers generated products, so the demo shows rankings for every category and word.
#include <map>
#include <string>
#include <vector>

namespace standin {

struct ShopItem {
  enum class Image {
    Jpeg,      // a JPEG thumbnail of width x height
    None,      // no SmallImage in the answer
    NotFound,  // the thumbnail address answers 404
    Corrupt,   // the thumbnail address answers bytes that are no JPEG
    RepeatedScans,  // the thumbnail address answers a hostile JPEG (MakeRepeatedScanJpeg)
  };

  std::string asin;
  std::string title;  // UTF-8
  Image image = Image::Jpeg;
  int width = 56;
  int height = 75;
};

struct ShopCatalogue {
  // The test key of the service: a request signed with any other gets the service's error.
  std::string accessKeyId;
  std::string secretKey;
  // By NodeKey or WordKey; an empty listing answers that nothing matched.
  std::map<std::string, std::vector<ShopItem>> listings;
  // Products of a search that has no listing above; 0 answers that nothing matched.
  int generatedItems = 10;

  static std::string NodeKey(const std::string& searchIndex, const std::string& browseNode) {
    return "node:" + searchIndex + ":" + browseNode;
  }
  static std::string WordKey(const std::string& keywordUtf8) { return "word:" + keywordUtf8; }

  // The item of a listing with that id, or null.
  const ShopItem* Find(const std::string& asin) const {
    for (const auto& listing : listings) {
      for (const ShopItem& item : listing.second) {
        if (item.asin == asin) return &item;
      }
    }
    return nullptr;
  }
};

}  // namespace standin
