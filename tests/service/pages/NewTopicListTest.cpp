/*
 * Tests the new-topic list parser on two saved pages that differ only in line ends, and on
 * hand-built blocks; also tests the reader against an unreachable service. Posts count only
 * between the NewBbsArea markers. A date line serves the next post line, and a post line yields
 * title, topic id, community id, community name, comment count and a kind taken from its link.
 * Each parse appends to the caller's list and sets the next page, which is 0 when no next link
 * stands in the block.
 */
#include "service/pages/NewTopicListReader.h"

#include "tests/service/pages/PageStream.h"
#include "tests/service/UnreachableService.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using jubo::DateTime;
using jubo::DetailTopic;
using testing_pages::ReadFixture;
using testing_pages::StreamOfBytes;
using testing_pages::StreamOfPage;

// Kinds as the cases show them: a view_bbs link gives 0, view_event gives 1 and view_enquete gives
// 2.
DetailTopic Post(DateTime date, const wchar_t* title, int topicId, int communityId, const wchar_t* community,
                 int commentCount, std::int8_t kind) {
  DetailTopic post;
  post.date = date;
  post.title = title;
  post.topicId = topicId;
  post.communityId = communityId;
  post.communityName = community;
  post.commentCount = commentCount;
  post.kind = kind;
  return post;
}

// Puts the lines between the block markers, with CR LF line ends and one line before and after.
std::wstring Block(const std::wstring& lines) {
  return L"<div>\r\n<!--[NewBbsArea]-->\r\n" + lines + L"<!--/[NewBbsArea]-->\r\n</div>\r\n";
}

// nextPage starts at -1, so each case proves the parse writes it.
std::vector<DetailTopic> Parse(const std::wstring& page, int& nextPage) {
  std::vector<DetailTopic> posts;
  nextPage = -1;
  jubo::ParseNewTopicList(*StreamOfPage(page), posts, nextPage);
  return posts;
}

class NewTopicListFixture : public testing::TestWithParam<const char*> {};

TEST_P(NewTopicListFixture, ReadsOnePostOfEachKindAndTheNextPage) {
  std::vector<DetailTopic> posts;
  int nextPage = -1;
  jubo::ParseNewTopicList(*StreamOfBytes(ReadFixture(GetParam())), posts, nextPage);
  const std::vector<DetailTopic> expected = {
      Post({2008, 3, 7, 9, 5}, L"①自己紹介トピック", 1001, 501, L"㈱ジュボ～同好会", 12, DetailTopic::kTopic),
      Post({2008, 3, 6, 23, 59}, L"春のオフ会～第(2)回～", 2002, 502, L"写真部", 3, DetailTopic::kEvent),
      Post({2008, 3, 5, 0, 1}, L"好きな季節は？", 3003, 501, L"㈱ジュボ～同好会", 0, DetailTopic::kQuestionnaire),
  };
  EXPECT_EQ(posts, expected);
  EXPECT_EQ(nextPage, 2);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, NewTopicListFixture, testing::Values("new_bbs_lf.html", "new_bbs_crlf.html"));

// A post line with no date line of its own gets date 0/1/1 0:00, and a post on the date line
// itself is lost. The community name must end the line. A digit run too long for an int gives
// INT_MAX, while leading zeros still read as 12.
TEST(NewTopicList, ReadsPostLinesAsTheyStand) {
  const std::wstring topicLine = L"<dd><a href=\"view_bbs.pl?id=7&comment_count=4&comm_id=9\">題(4)</a> (会)</dd>\r\n";
  struct Case {
    const char* name;
    std::wstring page;
    std::vector<DetailTopic> posts;
  };
  const Case cases[] = {
      {"count from comment_count, not from the link text",
       Block(L"<dt>2008年3月7日&nbsp;9:05</dt>\r\n"
             L"<dd><a href=\"view_bbs.pl?id=7&comment_count=12&comm_id=9\">題(3)</a> (会)</dd>\r\n"),
       {Post({2008, 3, 7, 9, 5}, L"題", 7, 9, L"会", 12, 0)}},
      {"each date line serves one post",
       Block(L"<dt>2008年3月7日&nbsp;9:05</dt>\r\n" + topicLine + topicLine),
       {Post({2008, 3, 7, 9, 5}, L"題", 7, 9, L"会", 4, 0), Post({0, 1, 1, 0, 0}, L"題", 7, 9, L"会", 4, 0)}},
      {"a post on the date line is lost",
       Block(L"<dt>2008年3月7日&nbsp;9:05</dt>" + topicLine + topicLine),
       {Post({2008, 3, 7, 9, 5}, L"題", 7, 9, L"会", 4, 0)}},
      {"no community name before the end of the line",
       Block(L"<dd><a href=\"view_bbs.pl?id=7&comment_count=4&comm_id=9\">題(4)</a></dd>\r\n"
             L"<dd><a href=\"view_bbs.pl?id=7&comment_count=4&comm_id=9\">題(4)</a> (会)</dd><br>\r\n"),
       {}},
      {"long runs of digits are held at the largest int",
       Block(L"<dt>99999999999年3月7日&nbsp;9:05</dt>\r\n"
             L"<dd><a href=\"view_enquete.pl?id=2147483648&comment_count=0000000000012&comm_id=9\">題(1)</a> (会)</dd>\r\n"),
       {Post({INT_MAX, 3, 7, 9, 5}, L"題", INT_MAX, 9, L"会", 12, 2)}},
      {"posts outside the block",
       topicLine + Block(L"") + topicLine, {}},
      {"no block at all", L"<html>\r\n" + topicLine + L"</html>\r\n", {}},
  };
  // nextPage must be 0 after every case, since none holds a next link in the block.
  for (const Case& c : cases) {
    int nextPage = -1;
    EXPECT_EQ(Parse(c.page, nextPage), c.posts) << c.name;
    EXPECT_EQ(nextPage, 0) << c.name;
  }
}

TEST(NewTopicList, SkipsALineTooComplexToSearch) {
  // A line that nearly matches every post pattern many times over exceeds the search bound.
  std::wstring strange;
  // 400 repeats on one line; the line after it must still be read, with kind 1 from its view_event
  // link.
  for (int i = 0; i < 400; ++i) strange += L"<a href=\"view_bbs.pl?id=1&comment_count=2&comm_id=3\">(1)</a> (x)";
  int nextPage = -1;
  const std::vector<DetailTopic> posts = Parse(
      Block(strange + L"\r\n<dd><a href=\"view_event.pl?id=7&comment_count=4&comm_id=9\">題(4)</a> (会)</dd>\r\n"),
      nextPage);
  EXPECT_EQ(posts, std::vector<DetailTopic>{Post({0, 1, 1, 0, 0}, L"題", 7, 9, L"会", 4, 1)});
}

// Only a line in the block holding the link alone sets the page, and the last such link wins. A
// link on a marker, date or post line, with other text, or outside the block leaves 0. A number
// past int range gives INT_MAX.
TEST(NewTopicList, TakesTheNextPageFromTheLinkInTheBlock) {
  const std::wstring link = L"<a href=\"new_bbs.pl?page=3\">次を表示</a>";
  struct Case {
    const char* name;
    std::wstring page;
    int nextPage;
  };
  const Case cases[] = {
      {"none", Block(L""), 0},
      {"one link", Block(link + L"\r\n"), 3},
      {"the last link wins", Block(link + L"\r\n<a href=\"new_bbs.pl?page=5\">次を表示</a>\r\n"), 5},
      {"after the end marker", Block(L"") + link + L"\r\n", 0},
      {"on the start marker line", L"<!--[NewBbsArea]-->" + link + L"\r\n<!--/[NewBbsArea]-->\r\n", 0},
      {"on a date line", Block(L"<dt>2008年3月7日&nbsp;9:05</dt>" + link + L"\r\n"), 0},
      {"on a post line",
       Block(link + L"<dd><a href=\"view_bbs.pl?id=7&comment_count=4&comm_id=9\">題(4)</a> (会)</dd>\r\n"), 0},
      {"other link text", Block(L"<a href=\"new_bbs.pl?page=3\">前を表示</a>\r\n"), 0},
      {"no block", link + L"\r\n", 0},
      {"a page number too long for an int", Block(L"<a href=\"new_bbs.pl?page=123456789012\">次を表示</a>\r\n"),
       INT_MAX},
  };
  for (const Case& c : cases) {
    int nextPage = -1;
    Parse(c.page, nextPage);
    EXPECT_EQ(nextPage, c.nextPage) << c.name;
  }
}

// Both files hold the same three posts, so the second parse appends copies and posts[3] equals
// posts[0]. An empty block appends nothing but resets the next page to 0.
TEST(NewTopicList, PagesCollectInOneListAndEachParseSetsTheNextPage) {
  std::vector<DetailTopic> posts;
  int nextPage = -1;
  jubo::ParseNewTopicList(*StreamOfBytes(ReadFixture("new_bbs_lf.html")), posts, nextPage);
  ASSERT_EQ(nextPage, 2);
  jubo::ParseNewTopicList(*StreamOfBytes(ReadFixture("new_bbs_crlf.html")), posts, nextPage);
  EXPECT_EQ(posts.size(), 6u);
  EXPECT_EQ(posts[3], posts[0]);
  jubo::ParseNewTopicList(*StreamOfPage(Block(L"")), posts, nextPage);
  EXPECT_EQ(posts.size(), 6u);
  EXPECT_EQ(nextPage, 0);
}

// With nothing listening, the request throws before the list or the page number changes.
TEST(NewTopicList, AFailedReadLeavesListAndPageAsTheyWere) {
  const testing_pages::UnreachableService unreachable;
  std::vector<DetailTopic> posts = {Post({2008, 1, 2, 3, 4}, L"前", 1, 2, L"会", 3, 0)};
  const std::vector<DetailTopic> before = posts;
  int page = 4;
  EXPECT_THROW(jubo::ReadNewTopicList(jubo::CAccount("user@example.com", "secret"), posts, page), const char*);
  EXPECT_EQ(posts, before);
  EXPECT_EQ(page, 4);
}

}  // namespace
