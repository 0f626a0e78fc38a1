#pragma once
// The XML answers of the stand-in shop service, in UTF-8, as the product advertising web
// service writes them (the elements the client reads and a few around them).
#include "tools/standin/shop/ShopCatalogue.h"

#include <string>
#include <vector>

namespace standin {

// Items with their small image at imageBase + "/shop/thumbnail?asin=" + id.
std::string ItemSearchAnswer(const std::vector<ShopItem>& items, const std::string& imageBase);
std::string NoExactMatchesAnswer();
// The error document of a request the service refuses.
std::string ErrorAnswer(const std::string& code, const std::string& message);

// Characters that XML text cannot hold as they stand, escaped.
std::string XmlEscape(const std::string& text);

}  // namespace standin
