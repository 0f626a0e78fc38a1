// The readers on pages built to make a backtracking search run for minutes: each reads them as
// the near misses they are, and a stop ends any of them at once. Their speed is a benchmark
// (bench/crafted_pages_bench.cpp).
#include "platform/StopSignal.h"
#include "service/http/AnswerBody.h"
#include "tests/service/FixedClock.h"
#include "tests/service/pages/CraftedReaders.h"
#include "tests/service/pages/PageStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using crafted::Reader;
using testing_pages::StreamOfBytes;

class CraftedPage : public testing::TestWithParam<Reader> {
 protected:
  testing_pages::FixedClock clock{2010, 8, 9};
};

TEST_P(CraftedPage, ReadsOnlyWhatIsThere) {
  const auto stream = StreamOfBytes(GetParam().page(512 * 1024));
  EXPECT_TRUE(GetParam().parse(*stream));
}

// The largest page a session keeps: a stop requested while it is parsed ends the parse at the
// next line, with the rest of the page unread. (How soon after the stop is a benchmark:
// bench/crafted_pages_bench.cpp.)
TEST_P(CraftedPage, AStopEndsTheParseAtOnce) {
  const auto stream = StreamOfBytes(GetParam().page(jubo::CAnswerBody::kMaxSize));
  platform::StopSignal stop;
  std::promise<void> started;
  std::thread parser([&] {
    const platform::StopSignalBinding binding(stop);
    started.set_value();
    GetParam().parse(*stream);
  });
  started.get_future().wait();
  std::this_thread::sleep_for(10ms);
  stop.Request();
  parser.join();

  std::size_t unread = 0;
  for (std::string line; stream->GetRawLine(line);) ++unread;
  EXPECT_GT(unread, 0u);
}

INSTANTIATE_TEST_SUITE_P(Readers, CraftedPage, testing::ValuesIn(crafted::Readers()),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace
