// Signed request paths: parameter order, value encoding, the time stamp and a signature
// that the stand-in service (which checks it with OpenSSL, as the real service would)
// accepts.
#include "shop/AmazonSession.h"
#include "shop/SignedRequest.h"
#include "tests/shop/ShopFixture.h"
#include "tools/standin/shop/ShopSignature.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using shoptest::ShopTest;

// A request path taken apart: query holds the signed text, everything after the first '?' up to
// the last "&Signature=", and parameters holds every name=value pair in the order sent, the
// signature included and still percent-encoded.
struct SplitPath {
  std::string path;
  std::string query;  // without the signature
  std::vector<std::pair<std::string, std::string>> parameters;  // with it, as sent
};

// Example: "/onca/xml?A=1&B=2&Signature=x%3D" gives path "/onca/xml", query "A=1&B=2" and the
// pairs (A,1), (B,2), (Signature,x%3D). Pairs are cut at '&', and each pair at its first '=', so
// an '=' inside a value stays with the value.
SplitPath Split(const std::string& requestPath) {
  SplitPath split;
  const auto question = requestPath.find('?');
  split.path = requestPath.substr(0, question);
  const std::string query = requestPath.substr(question + 1);
  split.query = query.substr(0, query.rfind("&Signature="));
  std::size_t start = 0;
  while (start < query.size()) {
    // find returns npos for the last pair, so std::min caps it at the end of the query and the
    // loop ends after that pair.
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    const auto equals = pair.find('=');
    split.parameters.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    start = end + 1;
  }
  return split;
}

// The names come back in sent order, which lets a test compare the whole sequence at once.
std::vector<std::string> Names(const SplitPath& split) {
  std::vector<std::string> names;
  for (const auto& parameter : split.parameters) names.push_back(parameter.first);
  return names;
}

// Gives the first pair with that name. An absent parameter reads "(none)" rather than an empty
// string, so it cannot match an expected empty value.
std::string Value(const SplitPath& split, const std::string& name) {
  for (const auto& parameter : split.parameters) {
    if (parameter.first == name) return parameter.second;
  }
  return "(none)";
}

// Only letters, digits and "-._~" pass unchanged. A space becomes %20, not '+', and every other
// byte, high bytes included, becomes '%' with two upper-case hex digits. The last input is built
// with an explicit length of 3, so its leading zero byte is encoded too.
TEST(PercentEncode, KeepsOnlyTheUnreservedCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"+/=", "%2B%2F%3D"},
      {"!*'();:@&$,?#[]%", "%21%2A%27%28%29%3B%3A%40%26%24%2C%3F%23%5B%5D%25"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},
      {std::string("\x00\x7F\xFF", 3), "%00%7F%FF"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(PercentEncode(input), expected) << input;
}

TEST(Timestamp, IsUtcWithItsColonsEncoded) {
  // The fixed time shows that every field is padded to two digits and that each colon is sent as
  // %3A. The current stamp is checked only against the shape of that form.
  EXPECT_EQ(TimestampParam({2009, 8, 8, 5, 7, 9}), "Timestamp=2009-08-08T05%3A07%3A09Z");
  std::string now;
  MakeTimestampParam(now);
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(Timestamp=20\d\d-\d\d-\d\dT\d\d%3A\d\d%3A\d\dZ)"))) << now;
}

// The names go out in byte order, upper case before lower, and Signature is appended after the
// signed part rather than sorted in with the others.
TEST_F(ShopTest, NodeRequestSendsItsParametersInByteOrderAndSignsThem) {
  std::string path;
  BuildNodeSearchRequest(path, "Books", "465610");
  const SplitPath split = Split(path);

  EXPECT_EQ(split.path, "/onca/xml");
  EXPECT_EQ(Names(split), (std::vector<std::string>{"AWSAccessKeyId", "BrowseNode", "Operation", "ResponseGroup",
                                                     "SearchIndex", "Service", "Sort", "Timestamp", "Version",
                                                     "Signature"}));
  EXPECT_EQ(Value(split, "AWSAccessKeyId"), accessKey);
  EXPECT_EQ(Value(split, "BrowseNode"), "465610");
  EXPECT_EQ(Value(split, "Operation"), "ItemSearch");
  EXPECT_EQ(Value(split, "ResponseGroup"), "Medium");
  EXPECT_EQ(Value(split, "SearchIndex"), "Books");
  EXPECT_EQ(Value(split, "Service"), "AWSECommerceService");
  EXPECT_EQ(Value(split, "Sort"), "salesrank");
  // Version is the last signed parameter, so the signed query ends with it.
  EXPECT_TRUE(split.query.ends_with("&Version=2009-03-31")) << split.query;
  // 44 Base64 characters ending in "=", encoded.
  EXPECT_EQ(standin::ShopPercentDecode(Value(split, "Signature")),
            standin::ExpectedSignature(secretKey, host, "/onca/xml", split.query));
  // The '=' padding at the end of the Base64 text is sent encoded as %3D.
  EXPECT_TRUE(Value(split, "Signature").ends_with("%3D"));
}

TEST_F(ShopTest, TheHostIsSignedInLowerCase) {
  ChangeEnvironment(
      [](ShopEnvironment& environment) { environment.host = jubo::ServiceHost{"Shop.Example", 8080}; });
  std::string path;
  BuildNodeSearchRequest(path, "Books", "465610");
  const SplitPath split = Split(path);
  EXPECT_EQ(standin::ShopPercentDecode(Value(split, "Signature")),
            standin::ExpectedSignature(secretKey, "shop.example:8080", "/onca/xml", split.query));
}

// The wide keyword is converted to UTF-8 bytes, and each byte is percent-encoded. The '+' becomes
// %2B, so it cannot be read back as a space. A word search sends SearchIndex Blended and no Sort,
// which changes the sorted name list.
TEST_F(ShopTest, WordRequestEncodesTheKeywordAsUtf8AndSendsNoSort) {
  std::string path;
  BuildWordSearchRequest(path, L"日本語 a+b");
  const SplitPath split = Split(path);

  EXPECT_EQ(Names(split), (std::vector<std::string>{"AWSAccessKeyId", "Keywords", "Operation", "ResponseGroup",
                                                     "SearchIndex", "Service", "Timestamp", "Version", "Signature"}));
  EXPECT_EQ(Value(split, "Keywords"), "%E6%97%A5%E6%9C%AC%E8%AA%9E%20a%2Bb");
  EXPECT_EQ(Value(split, "SearchIndex"), "Blended");
  EXPECT_EQ(Value(split, "Version"), "2009-01-06");
  EXPECT_EQ(standin::ShopPercentDecode(Value(split, "Signature")),
            standin::ExpectedSignature(secretKey, host, "/onca/xml", split.query));
}

// 0xD800 is a lone surrogate half, which has no UTF-8 form. The builder throws a C string, and
// path keeps its old text, so nothing is written to the output before the throw.
TEST_F(ShopTest, AKeywordWithoutAUtf8FormCannotBeSent) {
  std::string path = "unchanged";
  try {
    BuildWordSearchRequest(path, std::wstring(1, static_cast<wchar_t>(0xD800)));
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Cannot encoded word.");
  }
  EXPECT_EQ(path, "unchanged");
}

// Each round first puts both keys back and then clears one, so every round tests a single missing
// key. The builder throws, and path stays empty.
TEST_F(ShopTest, WithoutBothKeysNothingIsSigned) {
  const std::pair<const char*, std::string ShopEnvironment::*> keys[] = {{"access key", &ShopEnvironment::accessKeyId},
                                                                          {"secret", &ShopEnvironment::secretKey}};
  for (const auto& [name, missing] : keys) {
    ChangeEnvironment([&, missing = missing](ShopEnvironment& environment) {
      environment.accessKeyId = accessKey;
      environment.secretKey = secretKey;
      environment.*missing = "";
    });
    std::string path;
    EXPECT_THROW(BuildNodeSearchRequest(path, "Books", "465610"), const char*) << name;
    EXPECT_TRUE(path.empty());
  }
}

// The '&' and '=' inside the key are encoded, so the whole text stays the value of AWSAccessKeyId
// and BrowseNode follows as the next real parameter.
TEST_F(ShopTest, AnAccessKeyFromTheEnvironmentCannotAddAParameter) {
  ChangeEnvironment([](ShopEnvironment& environment) { environment.accessKeyId = "AKID&Operation=Other"; });
  std::string path;
  BuildNodeSearchRequest(path, "Books", "465610");
  EXPECT_NE(path.find("AWSAccessKeyId=AKID%26Operation%3DOther&BrowseNode="), std::string::npos) << path;
}

TEST_F(ShopTest, TheServiceAcceptsTheSignatureAndRefusesAWrongOne) {
  std::string path;
  BuildNodeSearchRequest(path, "Books", "465610");
  std::vector<char> body;
  ASSERT_TRUE(CAmazonSession().Get(path, body));
  const std::string accepted(body.begin(), body.end());
  EXPECT_NE(accepted.find("<Item><ASIN>"), std::string::npos) << accepted;

  ChangeEnvironment([&](ShopEnvironment& environment) { environment.secretKey = secretKey + "x"; });
  BuildNodeSearchRequest(path, "Books", "465610");
  ASSERT_TRUE(CAmazonSession().Get(path, body));  // an error status with a body is still an answer
  const std::string refused(body.begin(), body.end());
  EXPECT_NE(refused.find("<Code>SignatureDoesNotMatch</Code>"), std::string::npos) << refused;
}

}  // namespace
