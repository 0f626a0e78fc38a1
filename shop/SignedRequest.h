#pragma once
// Signed ItemSearch requests of the product advertising web service: the query in the byte
// order of its parameter names, signed with HMAC-SHA256 under the secret key.
#include <string>

// Percent-encoding of request values (RFC 3986): letters, digits and - . _ ~ stay; every
// other byte becomes %XX with upper-case hexadecimal digits.
std::string PercentEncode(const std::string& bytes);

struct UtcTime {
  int year, month, day, hour, minute, second;
};
// "Timestamp=" and the time as 2009-08-08T05%3A07%3A09Z (colons already encoded).
std::string TimestampParam(const UtcTime& time);
// The time stamp of the current UTC time.
void MakeTimestampParam(std::string& out);

// "/onca/xml?" + query + "&Signature=" + the encoded signature, signed for the service host
// as it stands (in lower case). Without the shop keys no request can be signed: the text "No shop key" is thrown.
std::string SignRequestQuery(const std::string& query);

// The signed path of a category ranking and of a search word. A keyword with no UTF-8 form
// throws the text "Cannot encoded word.".
void BuildNodeSearchRequest(std::string& path, const std::string& searchIndex, const std::string& browseNode);
void BuildWordSearchRequest(std::string& path, const std::wstring& keyword);
