// The line reader over a home-page-sized EUC-JP answer: every page reader walks its
// answer this way, often more than once (the page checks rewind it).
#include "service/text/LineStream.h"
#include "tests/service/pages/PageBytes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kPageBytes = 512 * 1024;

// HTML-like lines with Japanese text and CRLF line ends, as the service serves them.
std::string MakeEucJpPage() {
  const std::wstring lines[] = {
      L"<tr><td class=\"date\">03月07日</td><td><a href=\"view_diary.pl?id=123456&owner_id=7890\">"
      L"今日の日記：春の訪れと桜の開花予想について</a> (山田太郎)</td></tr>",
      L"<li><a href=\"view_bbs.pl?id=2468&comm_id=1357\">【雑談】週末の予定を語りましょう～①㈱</a></li>",
      L"<div class=\"message\">新着メッセージが<b>3</b>件あります！</div>",
      L"<td align=\"center\" nowrap>2008年03月07日 09:05</td>",
      L"",
      L"<p>テスト用の本文です。日本語の文章が続きます。全角記号－も含みます。</p>",
      L"    <img src=\"http://img.example.jp/photo/1234_s.jpg\" alt=\"写真\" width=\"76\" height=\"76\">",
      L"<script type=\"text/javascript\">var count = 12; // comment</script>",
  };
  testing_pages::PageWriter page;
  for (std::size_t i = 0; page.Size() < kPageBytes; ++i) page.Line(lines[i % std::size(lines)]);
  return page.Take();  // whole lines, just over 512 KiB
}

void BM_LineStreamGetLine(benchmark::State& state) {
  const std::string page = MakeEucJpPage();
  const auto owned = testing_pages::StreamOfBytes(page);
  jubo::CLineStream& stream = *owned;

  std::wstring line;
  std::size_t lines = 0;
  for (auto _ : state) {
    stream.Rewind();
    lines = 0;
    while (stream.GetLine(line)) {
      benchmark::DoNotOptimize(line.data());
      ++lines;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LineStreamGetLine)->Unit(benchmark::kMillisecond);

}  // namespace
