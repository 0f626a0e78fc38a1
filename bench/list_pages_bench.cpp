// Parsing speed of the list pages, in MiB/s, at the largest size the session accepts (512 KiB):
// the inbox list, the recent-comment list (one-line and split entries) and a message page.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/InboxListReader.h"
#include "service/pages/MessageReader.h"
#include "tests/service/pages/PageBytes.h"

namespace {

// The largest accepted page; the builders below stop 1024 bytes short of it, which leaves room for
// the closing lines.
constexpr std::size_t kPageSize = 512 * 1024;

using testing_pages::StreamOfBytes;
using PageBuilder = testing_pages::PageWriter;

// Rows until the page is nearly full; row(n) writes the n-th.
std::string ListPage(const std::wstring& start, const std::wstring& end,
                     const std::function<void(PageBuilder&, int)>& row) {
  PageBuilder b;
  b.Line(L"<html><head><title>[jubo] 一覧</title></head><body>");
  b.Line(start);
  // The size is checked before each row, so the rows stop once the page reaches kPageSize - 1024
  // bytes. n counts the rows written so far.
  for (int n = 0; b.Size() < kPageSize - 1024; ++n) row(b, n);
  b.Line(end);
  b.Line(L"</body></html>");
  return b.Bytes();
}

std::string InboxPage() {
  return ListPage(L"<!--[messageListArea]-->", L"<!--/messageListArea-->", [](PageBuilder& b, int n) {
    // Each row gets its own id, one higher than the row before.
    const std::wstring id = std::to_wstring(0x3c9e5a00 + n);
    b.Line(L"<tr>");
    b.Line(
        L"<td class=\"status\"><img src=\"http://img.jubo.example/img/basic/icon/message_new.gif\" alt=\"未開封\" "
        L"/></td>");
    b.Line(L"<td class=\"sender\">はなこ&amp;ジュボ①</td>");
    b.Line(L"<td class=\"subject\"><a href=\"view_message.pl?id=" + id +
           L"&box=inbox&page=1\">週末～の予定について</a></td>");
    b.Line(L"<td class=\"date\">08月07日<a id=\"m" + id + L"\"></a></td>");
    b.Line(L"</tr>");
  });
}

std::string CommentPage() {
  return ListPage(L"<!--[ListCommentArea]-->", L"<!--/[ListCommentArea]-->", [](PageBuilder& b, int n) {
    const std::wstring link = L"<dd><a href=\"view_diary.pl?id=" + std::to_wstring(9000 + n) + L"&owner_id=100001\">";
    b.Line(L"<dt>2010年08月07日&nbsp;10:05</dt>");
    // Odd rows split the entry over two lines, with the closing tags on the second; even rows keep
    // it on one line, so both layouts are parsed.
    if (n % 2) {
      b.Line(link + L"㈱ジュボに入社しました～その" + std::to_wstring(n));
      b.Line(L"  </a>&nbsp;(じろう (2))</dd>");
    } else {
      b.Line(link + L"今日の①出来事</a>&nbsp;(はなこ)</dd>");
    }
  });
}

std::string MessagePage() {
  PageBuilder b;
  b.Line(L"<html><head><title>[jubo] メッセージ詳細</title></head><body>");
  b.Line(L"<h3>週末①の予定</h3>");
  b.Line(L"<dd><a href=\"show_friend.pl?id=2001\">はなこ</a></dd>");
  b.Line(L"<dd>2010年08月07日 10時05分</dd>");
  // The body is opened here and then filled with repeated lines until the page is nearly full; the
  // check in BM_ParseMessage needs more than 100000 characters of it.
  b.Line(L"<div id=\"message_body\" class=\"messageDetailBody FANCYURL_EMBED\">こんにちは。<br />");
  while (b.Size() < kPageSize - 1024)
    b.Line(L"土曜日は空いていますか？ &amp; <a href=\"http://example.com/\">リンク</a><br />");
  b.Line(L"</div>");
  b.Line(L"<div class=\"formButtons01\">");
  b.Line(L"</body></html>");
  return b.Bytes();
}

// Result is default-constructed once and passed to every iteration's parse. check sees only the
// result left by the last iteration, and a failed check marks the run as an error.
template <class Result, class Parse, class Check>
void Run(benchmark::State& state, const std::string& page, Parse parse, Check check) {
  // The stream is made once, outside the timed loop; each iteration rewinds it and parses the page
  // from the top.
  const auto stream = StreamOfBytes(page);
  Result result{};
  for (auto _ : state) {
    stream->Rewind();
    parse(*stream, result);
    benchmark::DoNotOptimize(result);
  }
  if (!check(result)) state.SkipWithError("the generated page was not read as built");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}

void BM_ParseInboxList(benchmark::State& state) {
  Run<std::vector<jubo::MessageListItem>>(
      state, InboxPage(),
      [](jubo::CLineStream& s, std::vector<jubo::MessageListItem>& items) {
        // The parser's hasNext output is filled in but not used.
        bool hasNext = false;
        jubo::ParseInboxMessageList(s, items, hasNext);
      },
      [](const std::vector<jubo::MessageListItem>& items) { return items.size() > 1000 && items.back().state == 1; });
}

// A list page of more than 1000 entries whose last diary id lies above the first one's 9000.
void BM_ParseCommentList(benchmark::State& state) {
  Run<std::vector<jubo::DiarySummary>>(
      state, CommentPage(),
      [](jubo::CLineStream& s, std::vector<jubo::DiarySummary>& list) { jubo::ParseCommentList(s, list); },
      [](const std::vector<jubo::DiarySummary>& list) { return list.size() > 1000 && list.back().diaryId > 9000; });
}

void BM_ParseMessage(benchmark::State& state) {
  // The sender id 2001 comes from the show_friend link, and the body length shows that the whole
  // repeated text was read.
  Run<jubo::ReceiveMessage>(
      state, MessagePage(), [](jubo::CLineStream& s, jubo::ReceiveMessage& message) { jubo::ParseMessage(s, message); },
      [](const jubo::ReceiveMessage& message) { return message.senderId == 2001 && message.body.size() > 100000; });
}

// All three use the library's default settings at the single 512 KiB size.
BENCHMARK(BM_ParseInboxList);
BENCHMARK(BM_ParseCommentList);
BENCHMARK(BM_ParseMessage);

}  // namespace
