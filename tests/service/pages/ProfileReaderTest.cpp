// The own profile page on fixtures: the id the page states, and the name, job and hobbies
// each taken from the one line under its heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/http/ServiceHost.h"
#include "service/pages/ProfileReader.h"
#include "tests/service/UnreachableService.h"
#include "tests/service/pages/PageStream.h"

using jubo::JuboProfile;
using testing_pages::CrlfPage;
using testing_pages::StreamOfPage;

namespace {

// The first marker must come before the notice, and a notice after the side marker is ignored; the
// profile lines lie between the Profile markers.
const std::wstring kOwnBlock = L"<div class=\"showMyProfile\">";
const std::wstring kSide = L"<!--[bodySide]-->";
const std::wstring kProfile = L"<!--[Profile]-->";
const std::wstring kProfileEnd = L"<!--/[Profile]-->";

// The id is taken only when the notice's host equals the set service host exactly: "juboXexample"
// and "jubo.example:8080" both leave it unread.
std::wstring Notice(const std::wstring& host, int id) {
  return L"<p>(URL は http://" + host + L"/show_friend.pl?id=" + std::to_wstring(id) + L" です。)</p>";
}

// A page with the notice of that host and the given profile lines.
std::vector<std::wstring> Page(const std::wstring& host, const std::vector<std::wstring>& profile) {
  std::vector<std::wstring> lines{kOwnBlock, Notice(host, 4242), kSide, kProfile};
  lines.insert(lines.end(), profile.begin(), profile.end());
  lines.push_back(kProfileEnd);
  return lines;
}

class ProfilePage : public testing::Test {
 protected:
  // The notice's host is compared with this one.
  void SetUp() override { jubo::SetServiceHost({"jubo.example", 80}); }

  // userId starts at 7. Cases whose notice is not taken keep 7, while the other fields come back
  // reset to 0, 1, an empty list and an empty name.
  static JuboProfile Parse(const std::vector<std::wstring>& lines) {
    JuboProfile profile;
    profile.userId = 7;
    jubo::ParseMyProfile(*StreamOfPage(CrlfPage(lines)), profile);
    return profile;
  }
};

TEST_F(ProfilePage, TakesTheStatedIdNameJobAndHobbies) {
  const JuboProfile profile =
      Parse(Page(L"jubo.example", {
                                      L"<dt>名前</dt>",
                                      L"<dd>ジュボ&amp;太郎<img src=\"a\" /><img src=\"b\" /></dd>",
                                      L"<dt>現住所</dt>",
                                      L"<dd>IT関係の街</dd>",
                                      L"<dt>趣味</dt>",
                                      L"<dd>読書、スポーツ観戦、映画鑑賞</dd>",
                                      L"<dt>職業</dt>",
                                      L"<dd>主婦で専門職</dd>",
                                  }));
  // The name keeps its entity and its first image tag but drops the second; the four hobbies give
  // four codes in the order written.
  EXPECT_EQ(profile, (JuboProfile{4242, 10, 1, {0, 1, 2, 16}, L"ジュボ&amp;太郎<img src=\"a\" />"}));
}

struct ProfileCase {
  const char* name;
  std::vector<std::wstring> lines;
  JuboProfile profile;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

// Inherits SetUp, so every case parses against the host jubo.example.
class ProfileShapes : public ProfilePage, public testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileShapes, EachHeadingGovernsTheNextLineOnly) { EXPECT_EQ(Parse(GetParam().lines), GetParam().profile); }

// A value on its heading's own line is skipped and the next line used, giving 15. A value spread
// over two lines gives one code, and a repeated hobby heading appends, so 22 appears twice. A name
// without an image, an unknown job, or an introduction heading before the job all leave the reset
// values.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileShapes,
    testing::Values(
        ProfileCase{"NoticeOfAnotherHost", Page(L"juboXexample", {}), {7, 0, 1, {}, L""}},
        ProfileCase{"NoticeWithAPort", Page(L"jubo.example:8080", {}), {7, 0, 1, {}, L""}},
        ProfileCase{"NoticeAfterTheSideMarker", {kOwnBlock, kSide, Notice(L"jubo.example", 5)}, {7, 0, 1, {}, L""}},
        ProfileCase{"NoOwnBlock",
                    {Notice(L"jubo.example", 5), kProfile, L"<dt>職業</dt>", L"<dd>教員</dd>"},
                    {7, 0, 1, {}, L""}},
        ProfileCase{"HeadingAndValueOnOneLine",
                    Page(L"jubo.example", {L"<dt>職業</dt><dd>教員</dd>", L"<dd>フリーター</dd>"}),
                    {4242, 15, 1, {}, L""}},
        ProfileCase{"ValueOverSeveralLines",
                    Page(L"jubo.example", {L"<dt>趣味</dt>", L"<dd>料理、", L"旅行</dd>"}),
                    {4242, 0, 1, {5}, L""}},
        ProfileCase{
            "TwoHobbyHeadings",
            Page(L"jubo.example", {L"<dt>趣味</dt>", L"<dd>ペット</dd>", L"<dt>趣味</dt>", L"<dd>ペット、ゲーム</dd>"}),
            {4242, 0, 1, {22, 19, 22}, L""}},
        ProfileCase{
            "NameWithoutImage", Page(L"jubo.example", {L"<dt>名前</dt>", L"<dd>太郎</dd>"}), {4242, 0, 1, {}, L""}},
        ProfileCase{
            "JobNobodyKnows", Page(L"jubo.example", {L"<dt>職業</dt>", L"<dd>冒険家</dd>"}), {4242, 0, 1, {}, L""}},
        ProfileCase{"IntroductionEndsTheProfile",
                    Page(L"jubo.example", {L"<dt>自己紹介</dt>", L"<dt>職業</dt>", L"<dd>教員</dd>"}),
                    {4242, 0, 1, {}, L""}}),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

// With userId 0 the profile is reset and no request is made, since one would throw here. With a
// nonzero id the reset still happens before the request throws.
TEST_F(ProfilePage, IdZeroAsksNothingAndAFailedReadKeepsTheReset) {
  const testing_pages::UnreachableService unreachable;
  const jubo::CAccount account("a@b", "pw");
  JuboProfile profile{0, 5, 9, {1, 2}, L"old"};
  jubo::ReadMyProfile(account, profile);  // nothing listens: a request would throw
  EXPECT_EQ(profile, (JuboProfile{0, 0, 1, {}, L""}));

  profile = JuboProfile{33, 5, 9, {1, 2}, L"old"};
  EXPECT_THROW(jubo::ReadMyProfile(account, profile), const char*);
  EXPECT_EQ(profile, (JuboProfile{33, 0, 1, {}, L""}));
}

}  // namespace
