// Parsing speed of the home page, in MiB/s: a realistic page (about 60 KiB) and one of the
// largest size the session accepts (512 KiB). line_reader_bench gives the bare line reading.
#include "service/pages/HomeInfo.h"
#include "tests/service/pages/PageBytes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Adds Filler to the page writer: the bulk of each generated page, put between the blocks the home
// page reader looks for.
class PageBuilder : public testing_pages::PageWriter {
 public:
  // Side and grid markup of the kind a home page carries around its blocks.
  void Filler(std::size_t untilSize, int& n) {
    // The size is checked before each group of three lines, so Filler stops at or just past
    // untilSize, and writes nothing if the page is already that long. n is shared across calls, so
    // each call continues the numbering where the last one stopped.
    while (Size() < untilSize) {
      // Ids start at 100000 and grow by one per group, e.g. n = 3 gives "100003".
      const std::wstring id = std::to_wstring(100000 + n);
      Line(L"<td><a href=\"show_friend.pl?id=" + id + L"\"><img src=\"http://img.jubo.example/photo/member/" + id +
           L"_s.jpg\" alt=\"\" width=\"76\" height=\"76\" /></a><br />ともだち" + id + L"(" +
           std::to_wstring(n % 300) + L")</td>");
      Line(L"<li><a href=\"view_community.pl?id=" + id + L"\">㈱ジュボ研究会～その①～" + id + L"</a></li>");
      Line(L"<p class=\"ad\">夏の新作が勢揃い！ <a href=\"http://ad.jubo.example/click?id=" + id + L"\">詳しくはこちら</a></p>");
      ++n;
    }
  }
};

std::string BuildHomePage(std::size_t target) {
  // The division truncates: 512 KiB gives 524288 / 8192 = 64 entries per section.
  const int entries = static_cast<int>(target / 8192);  // per section: 7 on a 60 KiB page
  PageBuilder b;
  int n = 0;
  b.Line(L"<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ja\" xml:lang=\"ja\">");
  b.Line(L"<head><title>[jubo] ホーム</title></head><body><div id=\"page\">");
  // The fillers stop at a quarter, a half and target - 512 bytes, so the marked blocks sit at
  // roughly fixed places in the page. A block that already passed its mark just gets no filler
  // before it.
  b.Filler(target / 4, n);
  b.Line(L"<!--[myProfile]-->");
  b.Line(L"<div class=\"photo\"><a href=\"show_profile.pl?id=12345\"><img src=\"x.jpg\" /></a></div>");
  b.Line(L"<p class=\"premium\"><img src=\"http://img.jubo.example/img/basic/icon/jubo_premium001.gif\" alt=\"jubo "
         L"premium\" width=\"94\" height=\"18\" /></p>");
  b.Line(L"<li><a href=\"list_friend.pl\">マイジュボ(37人)</a></li>");
  b.Line(L"<li><a href=\"list_community.pl\">参加コミュニティ(12件)</a></li>");
  b.Filler(target / 2, n);
  b.Line(L"<!--[juboInfo]-->");
  b.Line(L"<li><a href=\"list_message.pl\">新着メッセージが2件あります！</a></li>");
  b.Line(L"<li><a href=\"list_diary.pl\">5件の日記に対して新着コメントがあります！</a></li>");
  b.Line(L"<li><a href=\"list_album.pl\">新着アルバムコメントが3件あります！</a></li>");
  b.Line(L"<li><a href=\"list_video.pl\">新着動画コメントが4件あります！</a></li>");
  b.Line(L"<!--/[juboInfo]-->");
  b.Line(L"<!--[myjuboUpdate]-->");
  b.Line(L"<h4>マイジュボ最新日記</h4>");
  // Odd entries split the link over three lines and even ones keep it on one, so the reader is
  // timed on both layouts. Only the first entry shows a time; the others show dates whose day
  // cycles through 1 to 9.
  for (int i = 0; i < entries; ++i) {
    const std::wstring link = L"<dd><a href=\"view_diary.pl?id=" + std::to_wstring(1000 + i) + L"&owner_id=2001\">";
    b.Line(i == 0 ? L"<dt><span>10:42</span></dt>" : L"<dt><span>08月0" + std::to_wstring(1 + i % 9) + L"日</span></dt>");
    if (i % 2) {
      b.Line(link);
      b.Line(L"㈱ジュボの新製品～速報① (3)</a> (じろう&amp;さぶろう)");
      b.Line(L"</dd>");
    } else {
      b.Line(link + L"今日の①ランチ</a> (はなこ)</dd>");
    }
  }
  b.Line(L"<div class=\"more\"><a href=\"new_friend_diary.pl\">もっと見る</a></div>");
  b.Line(L"<h4>最近コメントした日記</h4>");
  // comment_count follows i, e.g. the entry with i = 4 links with comment_count=4 and shows "(4)".
  for (int i = 0; i < entries; ++i) {
    const std::wstring link = L"<dd><a href=\"view_diary.pl?id=" + std::to_wstring(3000 + i) +
                              L"&owner_id=4001&comment_count=" + std::to_wstring(i) + L"\">";
    b.Line(L"<dt><span>08月06日</span></dt>");
    if (i % 2) {
      b.Line(link);
      b.Line(L"映画～感想 (" + std::to_wstring(i) + L")");
      b.Line(L"</a> (さとう)");
      b.Line(L"</dd>");
    } else {
      b.Line(link + L"①回目の登山 (" + std::to_wstring(i) + L")</a> (やまだ)</dd>");
    }
  }
  b.Line(L"<div class=\"more\"><a href=\"new_comment.pl\">もっと見る</a></div>");
  b.Line(L"<h4>参加コミュニティの最新書き込み</h4>");
  // Entry i links to pages[i % 3], so the three kinds of link take turns.
  const wchar_t* const pages[] = {L"view_bbs.pl", L"view_event.pl", L"view_enquete.pl"};
  for (int i = 0; i < entries; ++i) {
    b.Line(L"<dt><span>09:15</span></dt>");
    b.Line(std::wstring(L"<dd><a href=\"") + pages[i % 3] + L"?id=" + std::to_wstring(5000 + i) +
           L"&comment_count=23&comm_id=6001\">自己紹介トピ① (23)</a> (㈱ジュボ愛好会)</dd>");
  }
  b.Line(L"<div class=\"more\"><a href=\"new_bbs.pl\">もっと見る</a></div>");
  // The last filler may overshoot target - 512 by up to one group of lines, so the built page is
  // close to the target but not exact.
  b.Filler(target - 512, n);
  b.Line(L"<!--/[myjuboUpdate]-->");
  b.Line(L"</div></body></html>");
  return b.Bytes();
}

void BM_ParseHomePage(benchmark::State& state) {
  // The page and its stream are built once, outside the timed loop, so only parsing is measured.
  const std::string page = BuildHomePage(static_cast<std::size_t>(state.range(0)));
  const auto stream = testing_pages::StreamOfBytes(page);
  const auto entries = static_cast<std::size_t>(state.range(0) / 8192);
  jubo::CHomeInfo info;
  for (auto _ : state) {
    // Rewinding first makes every iteration read the same page from its first line.
    stream->Rewind();
    info.Parse(*stream);
    benchmark::DoNotOptimize(info);
  }
  // Runs once, on the result of the last iteration: each section must give exactly the number of
  // entries built, and the premium line must have been seen; otherwise the timing is reported as
  // an error.
  if (info.diaries.size() != entries || info.diaryComments.size() != entries ||
      info.communityLogs.size() != entries || !info.premium) {
    state.SkipWithError("the generated page was not read as built");
  }
  // Iterations times page bytes, from which the library reports the MiB/s rate.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
  // Records the real size, because the fillers overshoot the requested one.
  state.counters["page_bytes"] = static_cast<double>(page.size());
}

// A realistic page (61440 bytes, 7 entries per section) and the largest accepted one (524288
// bytes, 64 entries).
BENCHMARK(BM_ParseHomePage)->Arg(60 * 1024)->Arg(512 * 1024);

}  // namespace
