// The readers on pages built to make a backtracking search run for minutes: each reads them as
// the near misses they are, and a stop ends any of them at once. Their speed is a benchmark
// (bench/crafted_pages_bench.cpp).
#include "platform/StopSignal.h"
#include "tests/service/FixedClock.h"
#include "tests/service/pages/CraftedReaders.h"
#include "tests/service/pages/PageStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>

namespace {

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

// A stop requested of the thread that parses ends the parse at the next line: on a stop asked
// for before the parse reaches the page, every line of the page is left unread. (How soon a stop
// ends a parse of the largest page a session keeps is a benchmark: bench/crafted_pages_bench.cpp.)
TEST_P(CraftedPage, AStopEndsTheParseAtOnce) {
  const std::string page = GetParam().page(64 * 1024);
  const auto stream = StreamOfBytes(page);
  platform::StopSignal stop;
  stop.Request();
  std::thread parser([&] {
    const platform::StopSignalBinding binding(stop);
    GetParam().parse(*stream);
  });
  parser.join();

  std::size_t unread = 0;
  for (std::string line; stream->GetRawLine(line);) ++unread;
  EXPECT_GT(unread, 0u);
  EXPECT_EQ(unread, static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n')));
}

INSTANTIATE_TEST_SUITE_P(Readers, CraftedPage, testing::ValuesIn(crafted::Readers()),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace
