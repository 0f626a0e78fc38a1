/*
 * Tests the topic-list reader by feeding it whole fixture pages, in LF and CRLF form, and
 * hand-built pages, then comparing the TopicSummary records it fills. Heading, Block and Plain
 * build one topic's page lines and its expected record from the same values, so each degraded case
 * only states what it changes. Each parse is checked to replace the output list, and a read that
 * fails on the network is checked to leave the list as it was.
 */
#include "service/pages/TopicBBSListReader.h"

#include "tests/service/pages/PageStream.h"
#include "tests/service/UnreachableService.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using jubo::DateTime;
using jubo::TopicSummary;
using testing_pages::ReadFixture;
using testing_pages::StreamOfBytes;
using testing_pages::StreamOfPage;

// Arguments follow the field order of the expected record; the date is brace-initialised as year,
// month, day, hour, minute.
TopicSummary Topic(DateTime date, int topicId, int communityId, const wchar_t* title, const wchar_t* body,
                   const wchar_t* author, int authorId, int commentCount) {
  TopicSummary topic;
  topic.date = date;
  topic.topicId = topicId;
  topic.communityId = communityId;
  topic.title = title;
  topic.body = body;
  topic.authorName = author;
  topic.authorId = authorId;
  topic.commentCount = commentCount;
  return topic;
}

// Parameterised by fixture file name, so one expectation must hold for both line-end forms of the
// same page.
class TopicBBSListFixture : public testing::TestWithParam<const char*> {};

TEST_P(TopicBBSListFixture, ReadsBothTopicsWithTheirBodies) {
  std::vector<TopicSummary> topics;
  jubo::ParseTopicBBSList(*StreamOfBytes(ReadFixture(GetParam())), topics);
  // Body lines are joined with \r\n whatever the file's line ends, the second body keeps a
  // trailing one, and its &lt; and &gt; stay as written.
  const std::vector<TopicSummary> expected = {
      Topic({2008, 3, 7, 9, 5}, 1001, 501, L"①自己紹介トピック",
            L"はじめまして、太郎です。\r\n㈱ジュボで働いています～ ( 晴れ ) \r\nA & B <よろしく> お願いします。",
            L"ジュボ太郎", 3001, 12),
      Topic({2008, 3, 6, 23, 59}, 1002, 501, L"春のオフ会～第(2)回～", L"日時：4月①日場所はこちら\r\n雨天決行&lt;予定&gt;\r\n",
            L"花子", 3002, 3),
  };
  EXPECT_EQ(topics, expected);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, TopicBBSListFixture, testing::Values("list_bbs_lf.html", "list_bbs_crlf.html"));

// One topic's heading lines, as the list page writes them.
std::wstring Heading(const std::wstring& title = L"題") {
  return L"<span class=\"titleSpan\"><a href=\"view_bbs.pl?id=11&comm_id=22\" class=\"title\">" + title +
         L"</a></span>\r\n"
         L"<span class=\"date\">2008年3月7日 9:05</span>\r\n"
         L"<em><a href=\"view_bbs.pl?id=11&comm_id=22\">5</a></em>\r\n"
         L"<a href=\"show_friend.pl?id=33\">名</a>\r\n";
}

// The case without Block shows that nothing before the start marker is read.
std::wstring Block(const std::wstring& lines) {
  return L"<!--[BodyMainArea]-->\r\n" + lines + L"<!--/[BodyMainArea]-->\r\n";
}

TopicSummary Plain(const wchar_t* body) { return Topic({2008, 3, 7, 9, 5}, 11, 22, L"題", body, L"名", 33, 5); }

TEST(TopicBBSList, ReadsDegradedPagesAsFarAsTheyGo) {
  struct Case {
    const char* name;
    std::wstring page;
    std::vector<TopicSummary> topics;
  };
  // Read together: body text is only the lines strictly between the <dd> and </dd> lines; a break
  // inside a tag is dropped while <br /> with its line end leaves one \r\n; the title is tested
  // first on a line, so an author on the same line is missed and no topic is kept; a topic is kept
  // only once its </dd> is seen; inside a body the end marker is neither text nor an end; digit
  // runs past 2147483647 are clamped, so topic id 99999999999 and count 2147483648 both give
  // INT_MAX.
  const Case cases[] = {
      {"no start marker", Heading() + L"<dd>\r\n本文\r\n</dd>\r\n", {}},
      {"text on the <dd> line is lost", Block(Heading() + L"<dd>前\r\n本文\r\n</dd>\r\n"), {Plain(L"本文")}},
      {"<dd> and </dd> on one line open the body",
       Block(Heading() + L"<dd>前</dd>\r\n本文\r\n</dd>\r\n"), {Plain(L"本文")}},
      {"text on the </dd> line is lost", Block(Heading() + L"<dd>\r\n本文\r\n後</dd>\r\n"), {Plain(L"本文")}},
      {"<dd> before the author line opens no body",
       Block(L"<dd>\r\n" + Heading() + L"<dd>\r\n本文\r\n</dd>\r\n"), {Plain(L"本文")}},
      {"a tag split over two lines stays",
       Block(Heading() + L"<dd>\r\n<a href=\"x\r\n\">a<br />\r\n</dd>\r\n"), {Plain(L"<a href=\"x\">a\r\n")}},
      {"missing date and comment count keep their defaults",
       Block(L"<span class=\"titleSpan\"><a href=\"view_bbs.pl?id=11&comm_id=22\" class=\"title\">題</a>\r\n"
             L"<a href=\"show_friend.pl?id=33\">名</a>\r\n<dd>\r\n本文\r\n</dd>\r\n"),
       {Topic({0, 1, 1, 0, 0}, 11, 22, L"題", L"本文", L"名", 33, -1)}},
      {"a heading line while waiting for the body replaces the value",
       Block(Heading() + L"<em><a href=\"view_bbs.pl?id=11&comm_id=22\">6</a></em>\r\n<dd>\r\n本文\r\n</dd>\r\n"),
       {Topic({2008, 3, 7, 9, 5}, 11, 22, L"題", L"本文", L"名", 33, 6)}},
      {"the title is tested before the author",
       Block(L"<span class=\"titleSpan\"><a href=\"view_bbs.pl?id=11&comm_id=22\" class=\"title\">題</a> "
             L"<a href=\"show_friend.pl?id=33\">名</a>\r\n<dd>\r\n本文\r\n</dd>\r\n"),
       {}},
      {"an unclosed body is not kept", Block(Heading() + L"<dd>\r\n本文\r\n"), {}},
      {"the end marker stops the page",
       Block(Heading() + L"<dd>\r\n本文\r\n</dd>\r\n") + Heading() + L"<dd>\r\n二\r\n</dd>\r\n", {Plain(L"本文")}},
      {"the end marker is not looked for inside a body",
       Block(Heading() + L"<dd>\r\n<!--/[BodyMainArea]-->\r\n</dd>\r\n"), {Plain(L"")}},
      {"long runs of digits are held at the largest int",
       Block(L"<span class=\"titleSpan\"><a href=\"view_bbs.pl?id=99999999999&comm_id=22\" class=\"title\">題</a>\r\n"
             L"<span class=\"date\">2008年3月7日 9:05</span>\r\n"
             L"<em><a href=\"view_bbs.pl?id=1&comm_id=22\">2147483648</a></em>\r\n"
             L"<a href=\"show_friend.pl?id=33\">名</a>\r\n<dd>\r\n本文\r\n</dd>\r\n"),
       {Topic({2008, 3, 7, 9, 5}, INT_MAX, 22, L"題", L"本文", L"名", 33, INT_MAX)}},
  };
  // Each case parses into a fresh vector and prints its name on failure.
  for (const Case& c : cases) {
    std::vector<TopicSummary> topics;
    jubo::ParseTopicBBSList(*StreamOfPage(c.page), topics);
    EXPECT_EQ(topics, c.topics) << c.name;
  }
}

TEST(TopicBBSList, EachParseReplacesTheList) {
  std::vector<TopicSummary> topics;
  jubo::ParseTopicBBSList(*StreamOfBytes(ReadFixture("list_bbs_lf.html")), topics);
  // The second parse into the same vector still yields two topics, not four.
  jubo::ParseTopicBBSList(*StreamOfBytes(ReadFixture("list_bbs_crlf.html")), topics);
  EXPECT_EQ(topics.size(), 2u);
  jubo::ParseTopicBBSList(*StreamOfPage(L"<html></html>\r\n"), topics);
  EXPECT_TRUE(topics.empty());
}

TEST(TopicBBSList, AFailedReadLeavesTheListAsItWas) {
  // While this object lives the service cannot be reached, so ReadTopicBBSList throws a const
  // char* text; the seeded topic must survive the throw.
  const testing_pages::UnreachableService unreachable;
  std::vector<TopicSummary> topics = {Plain(L"前")};
  EXPECT_THROW(jubo::ReadTopicBBSList(jubo::CAccount("user@example.com", "secret"), topics, 501), const char*);
  EXPECT_EQ(topics, std::vector<TopicSummary>{Plain(L"前")});
}

}  // namespace
