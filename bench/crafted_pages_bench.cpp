// Parse time of each reader on its hostile page (tests/service/pages/CraftedPages.h) of the
// largest size the session keeps without a Content-Length (512 KiB). Goal: every one under 0.5 s.
// And the time from a stop request to the end of a parse of the largest page a session keeps
// (BM_StopCrafted...). Goal: every one under 0.5 s.
#include "platform/StopSignal.h"
#include "service/http/AnswerBody.h"
#include "tests/service/pages/CraftedReaders.h"
#include "tests/service/pages/PageBytes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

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

// The parse runs a while on its own thread, then is asked to stop; the time until it has ended.
void Stop(benchmark::State& state, const crafted::Reader& reader) {
  const auto stream = testing_pages::StreamOfBytes(reader.page(jubo::CAnswerBody::kMaxSize));
  for (auto _ : state) {
    stream->Rewind();
    platform::StopSignal stop;
    std::promise<void> started;
    std::thread parser([&] {
      const platform::StopSignalBinding binding(stop);
      started.set_value();
      reader.parse(*stream);
    });
    started.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto asked = std::chrono::steady_clock::now();
    stop.Request();
    parser.join();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const crafted::Reader& reader : crafted::Readers()) {
    benchmark::RegisterBenchmark((std::string("BM_Crafted") + reader.name).c_str(), Run, reader)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_StopCrafted") + reader.name).c_str(), Stop, reader)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
