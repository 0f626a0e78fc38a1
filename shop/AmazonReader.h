#pragma once
// Reads one answer of the product advertising web service and appends one item per Item
// element to a ranking's items. The text of an element is gathered over every piece that
// expat hands out (it splits text at references and line ends) and stored at its end tag.
#include "shop/AmazonItem.h"
#include "shop/expatpp.h"

#include <string>
#include <vector>

inline constexpr const char* kNoExactMatchesCode = "AWS.ECommerceService.NoExactMatches";
inline constexpr const char* kNoExactMatchesMessage = "リクエストに該当する結果がありません。";

class CAmazonReader : public expatpp {
 public:
  // The items are appended to out, which must outlive the reader.
  explicit CAmazonReader(std::vector<AmazonItem>& out);

  // The answer that nothing matched ends the parse with CAmazonException; the items
  // appended before it stay.
  void OnStartElement(const XML_Char* name, const XML_Char** attributes) override;
  void OnEndElement(const XML_Char* name) override;
  void OnCharacterData(const XML_Char* text, int length) override;

 private:
  enum class State { None, Asin, Url, Height, Width, Title, Code };

  void Store();

  State state_ = State::None;
  bool inSmallImage_ = false;
  AmazonItem current_;
  std::string text_;  // the text of the element awaited, so far
  std::vector<AmazonItem>* out_;
};
