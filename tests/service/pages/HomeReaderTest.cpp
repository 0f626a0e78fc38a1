/*
 * Checks how CHomeInfo::Parse reads a home page. The page has three blocks: the profile block
 * (premium badge, friend and community counts, own id), the counter block (new message and comment
 * counts) and the update block, which holds the diary, commented-diary and community-post
 * sections. Each test builds a page from a fixture file or from HomePage, streams it through
 * ParseBytes or ParseLines, and compares the result as tuple lists made by the Fields overloads,
 * so a failure shows a whole-list diff. A FixedClock is set before every parse because an entry
 * dated only by a time takes the clock's day. Parametrised suites cover line ends, single sections
 * and page layouts; two plain tests cover a repeated parse and a failed ReadHome.
 */
#include "service/pages/HomeReader.h"

#include "tests/service/FixedClock.h"
#include "tests/service/pages/PageStream.h"
#include "tests/service/UnreachableService.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using jubo::CHomeInfo;
using testing_pages::CrlfPage;
using testing_pages::FixedClock;
using testing_pages::ReadFixture;
using testing_pages::StreamOfBytes;
using testing_pages::StreamOfPage;

namespace {

// month, day, title, id, owner id, owner name
using DiaryFields = std::tuple<int, int, std::wstring, int, int, std::wstring>;
// month, day, title, id, owner id, owner name, comment count
using CommentFields = std::tuple<int, int, std::wstring, int, int, std::wstring, int>;
// month, day, title, topic id, community id, community name, comment count, kind
using PostFields = std::tuple<int, int, std::wstring, int, int, std::wstring, int, int>;

// Flattens each diary into a DiaryFields tuple in the order the alias lists, so EXPECT_EQ can
// compare and print whole lists.
std::vector<DiaryFields> Fields(const std::vector<jubo::NewDiary>& items) {
  std::vector<DiaryFields> fields;
  for (const auto& d : items) fields.emplace_back(d.date.month, d.date.day, d.title, d.id, d.ownerId, d.ownerName);
  return fields;
}

// Same flattening for commented diaries, with commentCount as the seventh field; this count comes
// from the link, not the title.
std::vector<CommentFields> Fields(const std::vector<jubo::NewDiaryComment>& items) {
  std::vector<CommentFields> fields;
  for (const auto& c : items) {
    fields.emplace_back(c.date.month, c.date.day, c.title, c.id, c.ownerId, c.ownerName, c.commentCount);
  }
  return fields;
}

// Posts keep topicId before communityId, then commentCount and kind; the snippet cases show kind
// 0, 1 and 2 for view_bbs, view_event and view_enquete links.
std::vector<PostFields> Fields(const std::vector<jubo::NewCommunityLog>& items) {
  std::vector<PostFields> fields;
  for (const auto& p : items) {
    fields.emplace_back(p.date.month, p.date.day, p.title, p.topicId, p.communityId, p.communityName,
                        p.commentCount, p.kind);
  }
  return fields;
}

// Streams the bytes as given, line ends included; the fixture suite relies on this to feed the
// same page with LF and with CRLF endings.
CHomeInfo ParseBytes(const std::string& bytes) {
  CHomeInfo info;
  info.Parse(*StreamOfBytes(bytes));
  return info;
}

// Joins the lines through CrlfPage before streaming, so snippet and layout cases never write line
// ends themselves.
CHomeInfo ParseLines(const std::vector<std::wstring>& lines) {
  CHomeInfo info;
  info.Parse(*StreamOfPage(CrlfPage(lines)));
  return info;
}

// A minimal home page: the profile, counter and update blocks between their markers.
std::vector<std::wstring> HomePage(const std::vector<std::wstring>& profile, const std::vector<std::wstring>& counters,
                                   const std::vector<std::wstring>& updates) {
  // The blocks go in the order the reader walks them. The layout cases show that a missing end
  // marker keeps every later line in the earlier block.
  std::vector<std::wstring> page{L"<html>", L"<!--[myProfile]-->"};
  page.insert(page.end(), profile.begin(), profile.end());
  page.push_back(L"<!--[juboInfo]-->");
  page.insert(page.end(), counters.begin(), counters.end());
  page.push_back(L"<!--/[juboInfo]-->");
  page.push_back(L"<!--[myjuboUpdate]-->");
  page.insert(page.end(), updates.begin(), updates.end());
  page.push_back(L"<!--/[myjuboUpdate]-->");
  page.push_back(L"</html>");
  return page;
}

// ---- the full page ----

class HomePageFixture : public testing::TestWithParam<const char*> {};

// Both fixtures must give the same record; any field that differed would point at line-end
// handling.
TEST_P(HomePageFixture, ReadsEveryField) {
  FixedClock clock(2010, 8, 9, 12, 30);
  const CHomeInfo info = ParseBytes(ReadFixture(GetParam()));

  EXPECT_TRUE(info.premium);
  EXPECT_EQ(info.friendCount, 37);
  EXPECT_EQ(info.communityCount, 12);
  EXPECT_EQ(info.ownUserId, 12345);
  EXPECT_EQ(info.newMessageCount, 2);
  EXPECT_EQ(info.newCommentDiaryCount, 5);
  EXPECT_EQ(info.newAlbumCommentCount, 3);
  EXPECT_EQ(info.newMovieCommentCount, 4);

  // The count behind a friend's diary title stays in the title; the notice after the
  // update block's end marker is not read.
  EXPECT_EQ(Fields(info.diaries),
            (std::vector<DiaryFields>{
                {8, 9, L"今日の①ランチ", 1001, 2001, L"はなこ"},
                {8, 8, L"㈱ジュボの新製品～速報 (3)", 1002, 2002, L"じろう&amp;さぶろう"},
                {8, 7, L"夏休み (2)", 1003, 2003, L"ゆき"},
            }));
  // The comment count comes from the link, not from the title.
  EXPECT_EQ(Fields(info.diaryComments), (std::vector<CommentFields>{
                                            {8, 9, L"①回目の登山", 3001, 4001, L"やまだ", 7},
                                            {8, 6, L"映画～感想", 3002, 4002, L"さとう", 15},
                                        }));
  // A post's title loses its trailing count as a commented diary's does, and its count comes from
  // the link; kind follows the page the link names.
  EXPECT_EQ(Fields(info.communityLogs), (std::vector<PostFields>{
                                            {8, 9, L"自己紹介トピ①", 5001, 6001, L"㈱ジュボ愛好会", 23, 0},
                                            {8, 8, L"オフ会～夏", 5002, 6002, L"東京オフ会", 4, 1},
                                            {8, 5, L"好きな色は？", 5003, 6003, L"色&amp;形", 0, 2},
                                        }));
  // The page has none of these sections, so they stay empty, and the visitor record keeps its zero
  // state.
  EXPECT_TRUE(info.albums.empty());
  EXPECT_TRUE(info.reviews.empty());
  EXPECT_TRUE(info.movies.empty());
  EXPECT_EQ(info.visitors.totalAccesses, 0);
  EXPECT_TRUE(info.visitors.visits.empty());
}

// ReadFixture loads each named file; the suite runs the same expectations over the LF and the CRLF
// version of the page.
INSTANTIATE_TEST_SUITE_P(LineEnds, HomePageFixture, testing::Values("home_lf.html", "home_crlf.html"));

// ---- the three sections, one snippet at a time ----

const std::wstring kDiaryHeading = L"<h4>マイジュボ最新日記</h4>";
// Each section ends at its more link. An entry whose closing line has not come by then is dropped,
// as the HalfReadEntryDroppedAtMoreLink case shows.
const std::wstring kDiaryMore = L"<div class=\"more\"><a href=\"new_friend_diary.pl\">もっと見る</a></div>";
const std::wstring kCommentHeading = L"<h4>最近コメントした日記</h4>";
const std::wstring kCommentMore = L"<div class=\"more\"><a href=\"new_comment.pl\">もっと見る</a></div>";
const std::wstring kCommunityHeading = L"<h4>参加コミュニティの最新書き込み</h4>";
const std::wstring kCommunityMore = L"<div class=\"more\"><a href=\"new_bbs.pl\">もっと見る</a></div>";

// The expected lists default to empty, so a case names only the section it fills, and the other
// two must come out empty.
struct SectionCase {
  const char* name;
  std::vector<std::wstring> updates;
  std::vector<DiaryFields> diaries = {};
  std::vector<CommentFields> comments = {};
  std::vector<PostFields> posts = {};
};

// Printing only the case name keeps gtest's test names and failure output short instead of dumping
// every page line.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class HomePageSection : public testing::TestWithParam<SectionCase> {};

// The snippet goes into the update block, and the profile and counter blocks are empty, so only
// section parsing is exercised.
TEST_P(HomePageSection, ReadsEntries) {
  FixedClock clock(2010, 8, 9);
  const SectionCase& c = GetParam();
  const CHomeInfo info = ParseLines(HomePage({}, {}, c.updates));
  EXPECT_EQ(Fields(info.diaries), c.diaries);
  EXPECT_EQ(Fields(info.diaryComments), c.comments);
  EXPECT_EQ(Fields(info.communityLogs), c.posts);
}

// Cases cover one-line and multi-line entries. A comment's count comes from comment_count in the
// link (5), not from the title's bracket (4). They also cover the three community link kinds, a
// time-only date mapped to the clock's day, and a second entry under one date getting -1 for month
// and day. The last case shows an entry still open at the more link being dropped.
INSTANTIATE_TEST_SUITE_P(
    Snippets, HomePageSection,
    testing::Values(
        SectionCase{"DiaryOneLine",
                    {kDiaryHeading, L"<dt><span>08月07日</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=100&owner_id=200\">ねこ</a> (たろう)</dd>", kDiaryMore},
                    {{8, 7, L"ねこ", 100, 200, L"たろう"}}},
        SectionCase{"DiaryMultiLineKeepsCountInTitle",
                    {kDiaryHeading, L"<dt><span>08月07日</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=100&owner_id=200\">", L"ねこ (3)</a> (たろう)", L"</dd>",
                     kDiaryMore},
                    {{8, 7, L"ねこ (3)", 100, 200, L"たろう"}}},
        SectionCase{"CommentOneLineCountFromLink",
                    {kCommentHeading, L"<dt><span>08月06日</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=300&owner_id=400&comment_count=5\">山 (4)</a> (はなこ)</dd>",
                     kCommentMore},
                    {},
                    {{8, 6, L"山", 300, 400, L"はなこ", 5}}},
        SectionCase{"CommentThreeLines",
                    {kCommentHeading, L"<dt><span>08月06日</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=300&owner_id=400&comment_count=5\">", L"山 (5)",
                     L"</a> (はなこ)", L"</dd>", kCommentMore},
                    {},
                    {{8, 6, L"山", 300, 400, L"はなこ", 5}}},
        SectionCase{"CommunityThreeKinds",
                    {kCommunityHeading, L"<dt><span>08月05日</span></dt>",
                     L"<dd><a href=\"view_bbs.pl?id=1&comment_count=2&comm_id=3\">話題 (9)</a> (コミュA)</dd>",
                     L"<dt><span>08月04日</span></dt>",
                     L"<dd><a href=\"view_event.pl?id=4&comment_count=5&comm_id=6\">集まり (5)</a> (コミュB)</dd>",
                     L"<dt><span>08月03日</span></dt>",
                     L"<dd><a href=\"view_enquete.pl?id=7&comment_count=8&comm_id=9\">質問 (8)</a> (コミュC)</dd>",
                     kCommunityMore},
                    {},
                    {},
                    {{8, 5, L"話題", 1, 3, L"コミュA", 2, 0},
                     {8, 4, L"集まり", 4, 6, L"コミュB", 5, 1},
                     {8, 3, L"質問", 7, 9, L"コミュC", 8, 2}}},
        SectionCase{"TimeOnlyMeansToday",
                    {kDiaryHeading, L"<dt><span>23:05</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=100&owner_id=200\">ねこ</a> (たろう)</dd>", kDiaryMore},
                    {{8, 9, L"ねこ", 100, 200, L"たろう"}}},
        SectionCase{"SecondEntryUnderOneDateHasNoDate",
                    {kDiaryHeading, L"<dt><span>08月07日</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=100&owner_id=200\">ねこ</a> (たろう)</dd>",
                     L"<dd><a href=\"view_diary.pl?id=101&owner_id=201\">いぬ</a> (じろう)</dd>", kDiaryMore},
                    {{8, 7, L"ねこ", 100, 200, L"たろう"}, {-1, -1, L"いぬ", 101, 201, L"じろう"}}},
        SectionCase{"HalfReadEntryDroppedAtMoreLink",
                    {kDiaryHeading, L"<dt><span>08月07日</span></dt>",
                     L"<dd><a href=\"view_diary.pl?id=100&owner_id=200\">", kDiaryMore, L"ねこ</a> (たろう)"},
                    {}}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// ---- page structure ----

// premium, friend count, community count, own user id, new messages, diaries, community posts
using Summary = std::tuple<bool, int, int, int, int, std::size_t, std::size_t>;

// The Summary fields show which blocks the reader reached: the profile values, the message
// counter, and the number of diaries and posts.
struct StructureCase {
  const char* name;
  std::vector<std::wstring> lines;
  Summary expected;
};

void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.name; }

class HomePageStructure : public testing::TestWithParam<StructureCase> {};

// Only the lines change between cases; the clock is fixed so any time-only date would resolve the
// same way.
TEST_P(HomePageStructure, ReadsWhatTheLayoutAllows) {
  FixedClock clock(2010, 8, 9);
  const StructureCase& c = GetParam();
  const CHomeInfo info = ParseLines(c.lines);
  EXPECT_EQ(Summary(info.premium, info.friendCount, info.communityCount, info.ownUserId, info.newMessageCount,
                    info.diaries.size(), info.communityLogs.size()),
            c.expected);
}

// The four profile lines set premium, 37 friends, 12 communities and id 12345. kMessages belongs
// in the counter block, where it sets 3.
const std::wstring kPremiumBadge =
    L"<img src=\"http://img.jubo.example/img/basic/icon/jubo_premium001.gif\" alt=\"jubo premium\" width=\"94\" "
    L"height=\"18\" />";
const std::wstring kFriends = L"<li><a href=\"list_friend.pl\">マイジュボ(37人)</a></li>";
const std::wstring kCommunities = L"<li><a href=\"list_community.pl\">参加コミュニティ(12件)</a></li>";
const std::wstring kOwnId = L"<a href=\"show_profile.pl?id=12345\">たろう</a>";
const std::wstring kMessages = L"<a href=\"list_message.pl\">新着メッセージが3件あります！</a>";
const std::wstring kDiaryEntry = L"<dd><a href=\"view_diary.pl?id=100&owner_id=200\">ねこ</a> (たろう)</dd>";
const std::wstring kPost = L"<dd><a href=\"view_bbs.pl?id=1&comment_count=2&comm_id=3\">話題 (2)</a> (コミュA)</dd>";

// std::erase removes every equal line, so a marker goes wherever it appears; the vector is taken
// by value, which leaves kFullPage intact for other cases.
std::vector<std::wstring> Without(std::vector<std::wstring> lines, const std::wstring& removed) {
  std::erase(lines, removed);
  return lines;
}

// Boost gives up on this line for the one-line diary expression (too many ways to split it).
std::wstring TooComplexDiaryLine() {
  // Repeats a link opening until the line reaches 20000 characters; no closing bracket ever
  // follows the last opening.
  std::wstring line;
  while (line.size() < 20000) line += L"<dd><a href=\"view_diary.pl?id=1&owner_id=2\"></a> (";
  return line;
}

// One diary entry and one post together with every profile and counter line give the Complete
// summary; most other cases remove one line from this page.
const std::vector<std::wstring> kFullPage =
    HomePage({kPremiumBadge, kFriends, kCommunities, kOwnId}, {kMessages},
             {kDiaryHeading, kDiaryEntry, kDiaryMore, kCommunityHeading, kPost, kCommunityMore});

// Without the profile marker nothing is read at all. Only the counter block reads the message
// count. The ASCII exclamation mark does not match the full-width one. A line that sets one
// profile value sets no other. A digit run too large for int clamps to INT_MAX. A line too complex
// for the expression counts as no match, and the entry after it is still read.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HomePageStructure,
    testing::Values(
        StructureCase{"Complete", kFullPage, {true, 37, 12, 12345, 3, 1, 1}},
        StructureCase{"NoProfileMarker", Without(kFullPage, L"<!--[myProfile]-->"), {false, 0, 0, 0, 0, 0, 0}},
        // Every later line belongs to the profile block.
        StructureCase{"NoProfileEndMarker", Without(kFullPage, L"<!--[juboInfo]-->"), {true, 37, 12, 12345, 0, 0, 0}},
        // Counters are read, but the update block is never reached.
        StructureCase{"NoCounterEndMarker", Without(kFullPage, L"<!--/[juboInfo]-->"), {true, 37, 12, 12345, 3, 0, 0}},
        // A line that the badge test takes does not end the profile block, whatever else it holds.
        StructureCase{"ProfileEndMarkerOnABadgeLineIgnored",
                      Without(HomePage({kPremiumBadge + L"<!--[juboInfo]-->"}, {kMessages}, {}), L"<!--[juboInfo]-->"),
                      {true, 0, 0, 0, 0, 0, 0}},
        StructureCase{"SectionsInAnyOrderAndRepeated",
                      HomePage({}, {},
                               {kCommunityHeading, kPost, kCommunityMore, kDiaryHeading, kDiaryEntry, kDiaryMore,
                                kDiaryHeading, kDiaryEntry, kDiaryMore}),
                      {false, 0, 0, 0, 0, 2, 1}},
        StructureCase{"AsciiExclamationNotRecognised",
                      HomePage({}, {L"新着メッセージが3件あります!"}, {}),
                      {false, 0, 0, 0, 0, 0, 0}},
        StructureCase{"CounterInProfileBlockNotRead", HomePage({kMessages}, {}, {}), {false, 0, 0, 0, 0, 0, 0}},
        StructureCase{"BadgeAndFriendsOnOneLineSetOnlyPremium",
                      HomePage({kPremiumBadge + kFriends}, {}, {}),
                      {true, 0, 0, 0, 0, 0, 0}},
        // The diary section reads to the end of the page; the community section is never reached.
        StructureCase{"SectionWithoutMoreLink", Without(kFullPage, kDiaryMore), {true, 37, 12, 12345, 3, 1, 0}},
        StructureCase{"LongNumberClamped",
                      HomePage({L"<a href=\"list_friend.pl\">マイジュボ(123456789012345678901234567890人)</a>"}, {}, {}),
                      {false, INT_MAX, 0, 0, 0, 0, 0}},
        StructureCase{"LineTooComplexIsNoMatch",
                      HomePage({}, {},
                               {kDiaryHeading, TooComplexDiaryLine(), L"<dt><span>08月07日</span></dt>", kDiaryEntry,
                                kDiaryMore}),
                      {false, 0, 0, 0, 0, 1, 0}}),
    [](const testing::TestParamInfo<StructureCase>& info) { return std::string(info.param.name); });

// Each Parse starts from an empty record. A second parse of the same page does not double the
// lists, and the visitor fields set by hand are reset. A page of another layout clears every
// profile value.
TEST(HomePageParse, SecondParseReplacesTheFirst) {
  FixedClock clock(2010, 8, 9);
  CHomeInfo info;
  info.visitors.totalAccesses = 7;
  info.visitors.visits.emplace_back();
  info.Parse(*StreamOfBytes(ReadFixture("home_crlf.html")));
  info.Parse(*StreamOfBytes(ReadFixture("home_crlf.html")));
  EXPECT_EQ(info.diaries.size(), 3u);
  EXPECT_EQ(info.diaryComments.size(), 2u);
  EXPECT_EQ(info.communityLogs.size(), 3u);
  EXPECT_EQ(info.visitors.totalAccesses, 0);
  EXPECT_TRUE(info.visitors.visits.empty());

  // A page of another layout leaves nothing of the earlier read.
  info.Parse(*StreamOfBytes("<html>\r\n<body>\r\n</html>\r\n"));
  EXPECT_FALSE(info.premium);
  EXPECT_EQ(info.ownUserId, 0);
  EXPECT_EQ(info.newMessageCount, 0);
  EXPECT_TRUE(info.diaries.empty());
  EXPECT_TRUE(info.communityLogs.empty());
}

// While UnreachableService is in scope, ReadHome throws a const char*. The record keeps every
// field from the earlier parse, so a failed read does not wipe data already shown.
TEST(HomePageRead, AFailedReadLeavesTheRecord) {
  FixedClock clock(2010, 8, 9);
  const testing_pages::UnreachableService unreachable;
  CHomeInfo info = ParseBytes(ReadFixture("home_lf.html"));
  EXPECT_THROW(jubo::ReadHome(jubo::CAccount("user@example.com", "secret"), info), const char*);
  EXPECT_EQ(info.ownUserId, 12345);
  EXPECT_EQ(info.newMessageCount, 2);
  EXPECT_EQ(info.diaries.size(), 3u);
  EXPECT_EQ(info.communityLogs.size(), 3u);
}

}  // namespace
