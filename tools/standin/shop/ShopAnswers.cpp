#include "tools/standin/shop/ShopAnswers.h"

namespace standin {
namespace {

constexpr const char* kNamespace = "http://webservices.amazon.com/AWSECommerceService/2009-03-31";

// Takes height before width; ItemElement passes the doubled pair for the medium size.
std::string Image(const char* element, const std::string& url, int height, int width) {
  return std::string("<") + element + "><URL>" + XmlEscape(url) + "</URL><Height Units=\"pixels\">" +
         std::to_string(height) + "</Height><Width Units=\"pixels\">" + std::to_string(width) + "</Width></" +
         element + ">";
}

std::string ItemElement(const ShopItem& item, int rank, const std::string& imageBase) {
  // Left unescaped here because Image escapes it, so the medium address's "&size=medium" comes out
  // as "&amp;size=medium" in the XML.
  const std::string thumbnail = imageBase + "/shop/thumbnail?asin=" + item.asin;
  std::string xml = "<Item><ASIN>" + XmlEscape(item.asin) + "</ASIN><DetailPageURL>" + XmlEscape(imageBase) +
                    "/dp/" + XmlEscape(item.asin) + "</DetailPageURL><SalesRank>" + std::to_string(rank) +
                    "</SalesRank>\n";
  // Only None leaves out the image elements; NotFound, Corrupt and RepeatedScans still list the
  // address, so the client fetches it and meets the failure there.
  if (item.image != ShopItem::Image::None) {
    const std::string small = Image("SmallImage", thumbnail, item.height, item.width);
    const std::string medium = Image("MediumImage", thumbnail + "&size=medium", item.height * 2, item.width * 2);
    xml += small + medium + "\n<ImageSets><ImageSet Category=\"primary\">" + small + medium + "</ImageSet></ImageSets>\n";
  }
  xml += "<ItemAttributes><Manufacturer>スタンドイン商店</Manufacturer><Title>" + XmlEscape(item.title) +
         "</Title></ItemAttributes></Item>\n";
  return xml;
}

// The request text goes inside Request after IsValid, which is where NoExactMatchesAnswer puts its
// Errors element.
std::string Response(const std::string& request, const std::string& body) {
  return std::string("<?xml version=\"1.0\" ?>\n<ItemSearchResponse xmlns=\"") + kNamespace +
         "\"><OperationRequest><RequestId>00000000-0000-0000-0000-000000000000</RequestId>"
         "<RequestProcessingTime>0.01</RequestProcessingTime></OperationRequest>\n<Items><Request><IsValid>True</IsValid>" +
         request + "</Request>\n" + body + "</Items></ItemSearchResponse>\n";
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string escaped;
  // Bytes at or above 0x80 take the default branch and pass unchanged, so UTF-8 titles survive;
  // "R&B" becomes "R&amp;B".
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string ItemSearchAnswer(const std::vector<ShopItem>& items, const std::string& imageBase) {
  std::string body = "<TotalResults>" + std::to_string(items.size()) + "</TotalResults><TotalPages>1</TotalPages>\n";
  // Ranks count from 1 in list order, so the third item gets SalesRank 3, and TotalPages stays 1
  // whatever the count.
  int rank = 0;
  for (const ShopItem& item : items) body += ItemElement(item, ++rank, imageBase);
  return Response("", body);
}

std::string NoExactMatchesAnswer() {
  return Response(
      "<Errors><Error><Code>AWS.ECommerceService.NoExactMatches</Code>"
      "<Message>We did not find any matches for your request.</Message></Error></Errors>",
      "<TotalResults>0</TotalResults><TotalPages>0</TotalPages>\n");
}

std::string ErrorAnswer(const std::string& code, const std::string& message) {
  return std::string("<?xml version=\"1.0\"?>\n<ItemSearchErrorResponse xmlns=\"") + kNamespace + "\"><Error><Code>" +
         XmlEscape(code) + "</Code><Message>" + XmlEscape(message) +
         "</Message></Error><RequestId>00000000-0000-0000-0000-000000000000</RequestId></ItemSearchErrorResponse>\n";
}

}  // namespace standin
