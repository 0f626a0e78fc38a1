// Parse time of each reader on its hostile page (tests/service/pages/CraftedPages.h) of the
// largest size the session keeps without a Content-Length (512 KiB). Goal: every one under 0.5 s.
#include "tests/service/pages/CraftedReaders.h"
#include "tests/service/pages/PageBytes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kPageBytes = 512 * 1024;

void Run(benchmark::State& state, const crafted::Reader& reader) {
  const std::string page = reader.page(kPageBytes);
  const auto stream = testing_pages::StreamOfBytes(page);
  for (auto _ : state) {
    stream->Rewind();
    benchmark::DoNotOptimize(reader.parse(*stream));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const crafted::Reader& reader : crafted::Readers()) {
    benchmark::RegisterBenchmark((std::string("BM_Crafted") + reader.name).c_str(), Run, reader)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
