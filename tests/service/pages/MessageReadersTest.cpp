// The inbox list, the unopened-message list and the message page, on fixtures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "service/http/ImageHost.h"
#include "service/pages/InboxListReader.h"
#include "service/pages/MessageReader.h"
#include "tests/service/UnreachableService.h"
#include "tests/service/pages/PageStream.h"

using jubo::MessageListItem;
using jubo::ReceiveMessage;
using testing_pages::CrlfPage;
using testing_pages::StreamOfPage;

namespace jubo {

// gtest finds this printer through the jubo namespace, so a failed comparison lists each item's
// fields. The state is cast to int because an int8_t would print as a character.
void PrintTo(const MessageListItem& item, std::ostream* os) {
  *os << "{" << item.month << "/" << item.day << " " << testing::PrintToString(item.subject) << " "
      << testing::PrintToString(item.sender) << " " << testing::PrintToString(item.messageId) << " "
      << static_cast<int>(item.state) << "}";
}

}  // namespace jubo

namespace {

// Opening of an icon tag, with the host's narrow characters widened one by one into the wide
// string.
const std::wstring kImage = L"<img src=\"http://" + std::wstring(jubo::kImageHost.begin(), jubo::kImageHost.end());
// Icon cells that set a row's state: in the expected items below, the opened icon gives 0, the
// unopened icon 1 and the replied icon 2.
const std::wstring kOpened = L"<td>" + kImage + L"/img/basic/icon/message_opened.gif\" alt=\"開封済み\" /></td>";
const std::wstring kUnopened = L"<td>" + kImage + L"/img/basic/icon/message_new.gif\" alt=\"未開封\" /></td>";
const std::wstring kReplied = L"<td>" + kImage + L"/img/basic/icon/message_replied002.gif\" alt=\"返信済み\" /></td>";
// Markers of the list block: rows and the next link count only between them, as the
// NothingOutsideTheBlock and NoStartMarker cases check.
const std::wstring kStart = L"<!--[messageListArea]-->";
const std::wstring kEnd = L"<!--/messageListArea-->";
// When this next-page link stands inside the block, the parse sets hasNext.
const std::wstring kNext = L"<a href=\"list_message.pl?page=2&box=inbox\">次を表示</a>";

std::wstring Sender(const std::wstring& name) { return L"<td class=\"sender\">" + name + L"</td>"; }
std::wstring Subject(const std::wstring& id, const std::wstring& subject) {
  return L"<td class=\"subject\"><a href=\"view_message.pl?id=" + id + L"&box=inbox&page=1\">" + subject + L"</a></td>";
}
// A line that begins with this cell completes the row built from the lines before it.
std::wstring Date(int month, int day) {
  return L"<td class=\"date\">" + std::to_wstring(month) + L"月" + std::to_wstring(day) + L"日<a id=\"x\"></a></td>";
}
std::wstring Link(const std::wstring& id) { return L"<a href=\"view_message.pl?id=" + id + L"&box=inbox&page=1\">"; }

MessageListItem Item(int month, int day, std::wstring subject, std::wstring sender, std::wstring id, int state) {
  return MessageListItem{
      month, day, std::move(subject), std::move(sender), std::move(id), static_cast<std::int8_t>(state)};
}

// One table row: the page lines (joined with CR LF before parsing), plus the items and flag the
// parse must leave.
struct InboxCase {
  const char* name;
  std::vector<std::wstring> lines;
  std::vector<MessageListItem> items;
  bool hasNext;
};

void PrintTo(const InboxCase& c, std::ostream* os) { *os << c.name; }

class InboxList : public testing::TestWithParam<InboxCase> {};

// The list starts with an old item and the flag starts true. No expected list holds that item, and
// NoStartMarker expects false, so each parse replaces the list and sets the flag even when no
// block is found.
TEST_P(InboxList, RowsCompleteAtTheirDateCell) {
  const InboxCase& c = GetParam();
  std::vector<MessageListItem> items{Item(1, 1, L"old", L"old", L"0", 0)};
  bool hasNext = true;
  jubo::ParseInboxMessageList(*StreamOfPage(CrlfPage(c.lines)), items, hasNext);
  EXPECT_EQ(items, c.items);
  EXPECT_EQ(hasNext, c.hasNext);
}

// An entity in the sender stays undecoded, and a row without a sender cell gets "---". An indented
// date cell ends no row, so the next row's cells overwrite the first and only 8/6 is kept. A lone
// CR or form feed before the date cell still ends a row. A line is tested only by its first
// matching pattern, so an icon line loses its subject link and a sender line swallows its date
// cell. An upper-case id is no subject link.
INSTANTIATE_TEST_SUITE_P(
    Shapes, InboxList,
    testing::Values(
        InboxCase{"TwoRowsInPageOrder",
                  {kStart, kUnopened, Sender(L"はなこ&amp;"), Subject(L"a1", L"件名①"), Date(8, 7), kReplied,
                   Sender(L"じろう"), Subject(L"b2", L"Re: ～"), Date(12, 31), kNext, kEnd},
                  {Item(8, 7, L"件名①", L"はなこ&amp;", L"a1", 1), Item(12, 31, L"Re: ～", L"じろう", L"b2", 2)},
                  true},
        InboxCase{"RowWithoutSenderCell",
                  {kStart, kOpened, Subject(L"a1", L"s1"), Date(8, 7), kOpened, Sender(L"じろう"),
                   Subject(L"b2", L"s2"), Date(8, 6), kOpened, Subject(L"c3", L"s3"), Date(8, 5), kEnd},
                  {Item(8, 7, L"s1", L"---", L"a1", 0), Item(8, 6, L"s2", L"じろう", L"b2", 0),
                   Item(8, 5, L"s3", L"---", L"c3", 0)},
                  false},
        InboxCase{
            "NothingOutsideTheBlock",
            {kUnopened, Sender(L"まえ"), Subject(L"f0", L"前"), Date(1, 1), kNext, kStart, kOpened, Sender(L"はなこ"),
             Subject(L"a1", L"s1"), Date(8, 7), kEnd, Sender(L"あと"), Subject(L"e9", L"後"), Date(2, 2), kNext},
            {Item(8, 7, L"s1", L"はなこ", L"a1", 0)},
            false},
        InboxCase{"NoStartMarker", {kUnopened, Sender(L"はなこ"), Subject(L"a1", L"s1"), Date(8, 7), kNext}, {}, false},
        InboxCase{"IndentedDateCellIsNotARowEnd",
                  {kStart, kUnopened, Sender(L"はなこ"), Subject(L"a1", L"s1"), L"  " + Date(8, 7), kOpened,
                   Sender(L"じろう"), Subject(L"b2", L"s2"), Date(8, 6), kEnd},
                  {Item(8, 6, L"s2", L"じろう", L"b2", 0)},
                  false},
        InboxCase{"DateCellAfterACarriageReturnOrFormFeedEndsARow",
                  {kStart, kUnopened, Sender(L"はなこ"), Subject(L"a1", L"s1"), L"<td>\r" + Date(8, 7), kOpened,
                   Sender(L"じろう"), Subject(L"b2", L"s2"), L"\f" + Date(8, 6), kEnd},
                  {Item(8, 7, L"s1", L"はなこ", L"a1", 1), Item(8, 6, L"s2", L"じろう", L"b2", 0)},
                  false},
        InboxCase{"FirstTestOfALineDecides",
                  {kStart, kUnopened + Subject(L"a1", L"s1"), Sender(L"はなこ") + Date(8, 7), Date(8, 6), kEnd},
                  // The sender's group is greedy: it runs to the line's last cell end.
                  {Item(8, 6, L"", L"はなこ</td><td class=\"date\">8月7日<a id=\"x\"></a>", L"", 1)},
                  false},
        InboxCase{"UpperCaseIdIsNoSubjectLink",
                  {kStart, kUnopened, Sender(L"はなこ"), Subject(L"A1", L"s1"), Date(8, 7), kEnd},
                  {Item(8, 7, L"", L"はなこ", L"", 1)},
                  false}),
    [](const testing::TestParamInfo<InboxCase>& info) { return std::string(info.param.name); });

// Nothing listens while this guard lives, so the request throws a const char*, and the list and
// flag keep their old values.
TEST(InboxList, AFailedReadLeavesListAndFlag) {
  const testing_pages::UnreachableService unreachable;
  std::vector<MessageListItem> items{Item(1, 2, L"s", L"n", L"ab", 1)};
  bool hasNext = true;
  EXPECT_THROW(jubo::ReadInboxMessageList(jubo::CAccount("a@b", "pw"), items, 2, hasNext), const char*);
  EXPECT_EQ(items, (std::vector<MessageListItem>{Item(1, 2, L"s", L"n", L"ab", 1)}));
  EXPECT_TRUE(hasNext);
}

// One table row for the unopened list: page lines, and the message ids the parse must return in
// order.
struct UnopenedCase {
  const char* name;
  std::vector<std::wstring> lines;
  std::vector<std::wstring> ids;
};

void PrintTo(const UnopenedCase& c, std::ostream* os) { *os << c.name; }

class UnopenedList : public testing::TestWithParam<UnopenedCase> {};

// The "old" id is absent from every expected list, so the parse replaces the list rather than
// appending to it.
TEST_P(UnopenedList, TakesLinksUnderTheNearestUnopenedIcon) {
  const UnopenedCase& c = GetParam();
  std::vector<std::wstring> ids{L"old"};
  jubo::ParseNewMessageList(*StreamOfPage(CrlfPage(c.lines)), ids);
  EXPECT_EQ(ids, c.ids);
}

// An icon's state lasts across lines until the next icon, and a link counts only while the last
// icon is the unopened one. Links before any icon or after a replied icon are skipped. With both
// icons on one line the opened one applies, and only a line's first link counts. href matches in
// any case, but the id must be lower case, so C3 is skipped.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnopenedList,
    testing::Values(UnopenedCase{"StateCarriesOver",
                                 {kUnopened, Link(L"a1"), Link(L"b2"), kOpened, Link(L"c3"), kUnopened + Link(L"d4")},
                                 {L"a1", L"b2", L"d4"}},
                    UnopenedCase{"BeforeAnyIconAndAfterReplied", {Link(L"a1"), kReplied, Link(L"b2")}, {}},
                    UnopenedCase{"OpenedWinsOnOneLine", {kUnopened, kOpened + kUnopened, Link(L"a1")}, {}},
                    UnopenedCase{"FirstLinkOfALine", {kUnopened, Link(L"a1") + Link(L"b2")}, {L"a1"}},
                    UnopenedCase{"HrefInAnyCaseIdInLowerCaseOnly",
                                 {kUnopened, L"<a HREF=\"view_message.pl?id=a1&box=inbox&page=1\">",
                                  L"<a hRef=\"view_message.pl?id=b2&box=inbox&page=1\">", Link(L"C3")},
                                 {L"a1", L"b2"}}),
    [](const testing::TestParamInfo<UnopenedCase>& info) { return std::string(info.param.name); });

// A message page: the head lines, then the body between its start and end lines.
std::vector<std::wstring> MessagePage(const std::vector<std::wstring>& body) {
  // The subject heading, a sender link with id 2001 and the date line come first. After the body,
  // the buttons line ends the message, so the later sender link and heading must not replace the
  // head values.
  std::vector<std::wstring> lines{L"<h3>週末①の予定</h3>",
                                  L"<dd><a href=\"show_friend.pl?id=2001\">はなこ&amp;</a></dd>",
                                  L"<dd>2010年08月07日 10時05分</dd>"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back(L"<div class=\"formButtons01\">");
  lines.push_back(L"<dd><a href=\"show_friend.pl?id=9\">あと</a></dd>");
  lines.push_back(L"<h3>あと</h3>");
  return lines;
}

// Line that opens the body; text after the tag on this same line is the body's first line.
const std::wstring kBodyStart = L"<div id=\"message_body\" class=\"messageDetailBody FANCYURL_EMBED\">";

// messageId and body start as "old"; the expected messages show both replaced, messageId by an
// empty string.
ReceiveMessage Parse(const std::wstring& page) {
  ReceiveMessage message;
  message.messageId = "old";
  message.body = L"old";
  jubo::ParseMessage(*StreamOfPage(page), message);
  return message;
}

// A trailing <br /> becomes CR LF, and a line without it joins the next directly: "a<br />", "b",
// "c<br />" give "a\r\nbc\r\n". The closing </div> line adds nothing.
TEST(MessagePage, FillsEveryFieldAndEndsAtTheButtons) {
  const ReceiveMessage message = Parse(CrlfPage(MessagePage({kBodyStart + L"a<br />", L"b", L"c<br />", L"</div>"})));
  EXPECT_EQ(message, (ReceiveMessage{2001, L"はなこ&amp;", L"週末①の予定", L"a\r\nbc\r\n", "", 2010, 8, 7, 10, 5}));
}

// Tags inside the body are dropped and their text kept, while subject, sender and date stay those
// of the head lines above the body.
TEST(MessagePage, ABodyThatWritesALinkHeadingOrDateKeepsThePagesOwn) {
  const ReceiveMessage message = Parse(CrlfPage(MessagePage({
      kBodyStart + L"<a href=\"show_friend.pl?id=666\">偽物</a><br />",
      L"<h3>別の件名</h3><br />",
      L"<dd>2001年01月01日 00時00分</dd>",
  })));
  EXPECT_EQ(message.senderId, 2001);
  EXPECT_EQ(message.senderName, L"はなこ&amp;");
  EXPECT_EQ(message.subject, L"週末①の予定");
  EXPECT_EQ(std::make_tuple(message.year, message.month, message.day), std::make_tuple(2010, 8, 7));
  EXPECT_EQ(message.body, L"偽物\r\n別の件名\r\n2001年01月01日 00時00分");
}

// Without a sender link the body start line is not taken, so the body stays empty even though the
// date is read. When head lines repeat, the later heading and link win, an upper-case HREF
// included. With no date line, every date field is 0.
TEST(MessagePage, NoBodyBeforeTheSenderAndTheLastHeadLineWins) {
  const ReceiveMessage noSender =
      Parse(CrlfPage({L"<h3>件名</h3>", L"<dd>2010年08月07日 10時05分</dd>", kBodyStart + L"a", L"b"}));
  EXPECT_EQ(noSender, (ReceiveMessage{0, L"", L"件名", L"", "", 2010, 8, 7, 10, 5}));

  const ReceiveMessage twice = Parse(CrlfPage({L"<h3>一</h3>", L"<a href=\"show_friend.pl?id=1\"></a>", L"<h3>二</h3>",
                                               L"<a HREF=\"show_friend.pl?id=2\">ふたり</a>"}));
  EXPECT_EQ(twice, (ReceiveMessage{2, L"ふたり", L"二", L"", "", 0, 0, 0, 0, 0}));
}

// The same lines give body "a" with CR LF line ends but an empty body with LF alone. So a start
// line with nothing after its tag opens the body only when it ends in CR LF.
TEST(MessagePage, AStartLineWithNothingAfterTheTagStartsTheBodyOnlyWithCrLf) {
  const std::vector<std::wstring> body{kBodyStart, L"a"};
  EXPECT_EQ(Parse(CrlfPage(MessagePage(body))).body, L"a");
  std::wstring lf;
  for (const std::wstring& line : MessagePage(body)) lf += line + L"\n";
  EXPECT_EQ(Parse(lf).body, L"");
}

// Malformed ids throw invalid_argument before any request. The hex id "0a9f" gets through to the
// request, which throws because nothing listens. The message keeps its subject, and its messageId
// stays empty.
TEST(MessagePage, OnlyAHexadecimalIdIsRequested) {
  const testing_pages::UnreachableService unreachable;
  ReceiveMessage message;
  message.subject = L"kept";
  for (const char* id : {"", "A1", "a1&box=outbox", "../x", "a1 "}) {
    EXPECT_THROW(jubo::ReadMessage(jubo::CAccount("a@b", "pw"), id, message), std::invalid_argument) << id;
  }
  EXPECT_THROW(jubo::ReadMessage(jubo::CAccount("a@b", "pw"), "0a9f", message), const char*);
  EXPECT_EQ(message.subject, L"kept");
  EXPECT_EQ(message.messageId, "");
}

}  // namespace
