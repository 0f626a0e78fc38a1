// The stand-in's own behaviour that the service tests do not already show.
#include "service/http/Session.h"
#include "tests/service/SiteFixture.h"
#include "tools/standin/FormDecoding.h"

#include <gtest/gtest.h>

using standin::DecodeForm;
using standin::DecodeFormComponent;
using testsupport::Bytes;
using testsupport::SiteTest;

namespace {

// '+' becomes a space and '%' with two hex digits of either case becomes that byte; a '%' without
// two hex digits stays as text, so "%zz%41" gives "%zzA". DecodeForm takes a piece without '=' as
// a name with an empty value, keeps an empty name, and drops the empty piece of "&&".
TEST(FormDecoding, DecodesToTheBytesTheClientEncoded) {
  EXPECT_EQ(DecodeFormComponent("a+b%20c"), "a b c");
  EXPECT_EQ(DecodeFormComponent("%26%3d%2B%25"), "&=+%");
  EXPECT_EQ(DecodeFormComponent("%A5%D1%a5%b9"), "\xA5\xD1\xA5\xB9");
  EXPECT_EQ(DecodeFormComponent("100%"), "100%");
  EXPECT_EQ(DecodeFormComponent("%4"), "%4");
  EXPECT_EQ(DecodeFormComponent("%zz%41"), "%zzA");
  EXPECT_EQ(DecodeForm("a=1&flag&=x&&b=%26"),
            (standin::FormFields{{"a", "1"}, {"flag", ""}, {"", "x"}, {"b", "&"}}));
}

// The first request, before any SetLineEnd call, gets CRLF; after SetLineEnd(Lf) the same page
// ends its lines with a bare LF.
TEST_F(SiteTest, ServesPagesInEucJpWithTheChosenLineEnds) {
  AddPublicPage("/text.pl", "テスト\nb\n");
  const std::string eucJp = "\xA5\xC6\xA5\xB9\xA5\xC8";

  jubo::CSession session;
  auto crlf = session.Get("/text.pl");
  site.SetLineEnd(standin::LineEnd::Lf);
  auto lf = session.Get("/text.pl");

  ASSERT_NE(crlf, nullptr);
  ASSERT_NE(lf, nullptr);
  EXPECT_EQ(Bytes(*crlf), eucJp + "\r\nb\r\n");
  EXPECT_EQ(Bytes(*lf), eucJp + "\nb\n");
}

// Names such as 髙橋 and 山﨑 go out in the two-byte form of JIS rows 89-92, as the service
// writes them, and the line reader gives the kanji back.
TEST_F(SiteTest, ServesIbmExtensionKanjiInTheirTwoByteForm) {
  AddPublicPage("/names.pl", "<td>髙橋 山﨑</td>\n");

  jubo::CSession session;
  auto page = session.Get("/names.pl");

  ASSERT_NE(page, nullptr);
  // Bytes gives the raw reply with its CRLF, while Lines decodes it and keeps the '\r'.
  EXPECT_EQ(Bytes(*page), "<td>\xFC\xE2\xB6\xB6 \xBB\xB3\xF9\xF5</td>\r\n");
  EXPECT_EQ(testsupport::Lines(*page), std::vector<std::wstring>{L"<td>髙橋 山﨑</td>\r"});
}

TEST_F(SiteTest, FormTextIsDecodedFromEucJp) {
  std::string text;
  site.AddPage(
      "/form.pl",
      [&text](standin::Model&, const standin::Request& request) {
        // The handler writes into text, captured by reference, so the test reads it once Post has
        // returned.
        request.FormText("t", text);
        return standin::Reply::Page("ok\n");
      },
      standin::Access::Public);

  jubo::CSession session;
  ASSERT_NE(session.Post("/form.pl", "t=%A5%C6%A5%B9%A5%C8+1"), nullptr);
  EXPECT_EQ(text, "テスト 1");
}

// The cookie's session exists for the first request only; after model.sessions is cleared, the
// same cookie gets a reply containing "<!--//////////", which the first lacks.
TEST_F(SiteTest, ClearingTheSessionsLogsEveryClientOut) {
  jubo::SetServiceCookie("BF_SESSION", site.WithModel([](standin::Model& model) { return model.OpenSession(); }));
  jubo::CSession session;
  auto home = session.Get("/home.pl");
  site.WithModel([](standin::Model& model) { model.sessions.clear(); });
  auto again = session.Get("/home.pl");

  ASSERT_NE(home, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Bytes(*home).find("<!--//////////"), std::string::npos);
  EXPECT_NE(Bytes(*again).find("<!--//////////"), std::string::npos);
}

// Part<T> makes a T on first use and returns that same object in a later WithModel call.
TEST_F(SiteTest, ModelPartsAreCreatedOnFirstUseAndKept) {
  struct Visitors {
    int count = 0;
  };
  site.WithModel([](standin::Model& model) { model.Part<Visitors>().count = 3; });
  EXPECT_EQ(site.WithModel([](standin::Model& model) { return model.Part<Visitors>().count; }), 3);
}

}  // namespace
