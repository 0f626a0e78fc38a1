// Parse time of each reader on its hostile page (tests/service/pages/CraftedPages.h) of the
// largest size the session keeps without a Content-Length (512 KiB). Goal: every one under 0.5 s.
#include "service/http/PageChecks.h"
#include "service/pages/FootprintReader.h"
#include "service/pages/HomeInfo.h"
#include "service/pages/NewTopicListReader.h"
#include "service/pages/TopicBBSListReader.h"
#include "service/text/LineStream.h"
#include "tests/service/pages/CraftedPages.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kPageBytes = 512 * 1024;

std::unique_ptr<jubo::CLineStream> Stream(const std::string& bytes) {
  auto stream = std::make_unique<jubo::CLineStream>(platform::kCodePageEucJp);
  stream->Resize(bytes.size());
  std::memcpy(stream->GetBuffer(), bytes.data(), bytes.size());
  stream->Prepare();
  return stream;
}

void Run(benchmark::State& state, const std::string& page, const std::function<void(jubo::CLineStream&)>& parse) {
  const auto stream = Stream(page);
  for (auto _ : state) {
    stream->Rewind();
    parse(*stream);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}

void BM_CraftedHome(benchmark::State& state) {
  jubo::CHomeInfo info;
  Run(state, crafted::HomePage(kPageBytes), [&](jubo::CLineStream& s) { info.Parse(s); });
}

void BM_CraftedNewPosts(benchmark::State& state) {
  std::vector<jubo::DetailTopic> posts;
  int next = 0;
  Run(state, crafted::NewPostsPage(kPageBytes), [&](jubo::CLineStream& s) { jubo::ParseNewTopicList(s, posts, next); });
}

void BM_CraftedTopicList(benchmark::State& state) {
  std::vector<jubo::TopicSummary> topics;
  Run(state, crafted::TopicListPage(kPageBytes), [&](jubo::CLineStream& s) { jubo::ParseTopicBBSList(s, topics); });
}

void BM_CraftedVisitors(benchmark::State& state) {
  jubo::FootprintList list;
  Run(state, crafted::VisitorPage(kPageBytes), [&](jubo::CLineStream& s) { jubo::ParseFootprints(s, list); });
}

void BM_CraftedLoginAnswer(benchmark::State& state) {
  std::wstring address;
  Run(state, crafted::LoginAnswer(kPageBytes), [&](jubo::CLineStream& s) { jubo::GetRefreshUrl(s, address); });
}

BENCHMARK(BM_CraftedHome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedNewPosts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedTopicList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedVisitors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CraftedLoginAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
