// The readers on pages built to make a backtracking search run for minutes: each reads them as
// the near misses they are, and a stop ends any of them at once. Their speed is a benchmark
// (bench/crafted_pages_bench.cpp).
#include "platform/StopSignal.h"
#include "service/http/AnswerBody.h"
#include "service/http/PageChecks.h"
#include "service/pages/FootprintReader.h"
#include "service/pages/HomeInfo.h"
#include "service/pages/NewTopicListReader.h"
#include "service/pages/TopicBBSListReader.h"
#include "tests/service/FixedClock.h"
#include "tests/service/pages/CraftedPages.h"
#include "tests/service/pages/PageStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_pages::StreamOfBytes;

struct Reader {
  const char* name;
  std::function<std::string(std::size_t)> page;
  // Parses the page; true when the result is what the page holds.
  std::function<bool(jubo::CLineStream&)> parse;
};

void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

const Reader kReaders[] = {
    {"Home", crafted::HomePage,
     [](jubo::CLineStream& stream) {
       jubo::CHomeInfo info;
       info.Parse(stream);
       return info.ownUserId == 12345 && info.diaries.empty() && info.diaryComments.empty() &&
              info.communityLogs.empty();
     }},
    {"NewPosts", crafted::NewPostsPage,
     [](jubo::CLineStream& stream) {
       std::vector<jubo::DetailTopic> posts;
       int next = -1;
       jubo::ParseNewTopicList(stream, posts, next);
       return posts.empty() && next == 0;
     }},
    {"TopicList", crafted::TopicListPage,
     [](jubo::CLineStream& stream) {
       std::vector<jubo::TopicSummary> topics;
       jubo::ParseTopicBBSList(stream, topics);
       // One topic: the heading lines never matched, the one author line did.
       return topics.size() == 1 && topics[0].authorName == L"名" && topics[0].title.empty() &&
              !topics[0].body.empty();
     }},
    {"Visitors", crafted::VisitorPage,
     [](jubo::CLineStream& stream) {
       jubo::FootprintList list;
       jubo::ParseFootprints(stream, list);
       return list.totalAccesses == 1 && list.visits.empty();
     }},
    {"LoginAnswer", crafted::LoginAnswer,
     [](jubo::CLineStream& stream) {
       std::wstring address = L"kept";
       return !jubo::GetRefreshUrl(stream, address) && address == L"kept";
     }},
};

class CraftedPage : public testing::TestWithParam<Reader> {
 protected:
  testing_pages::FixedClock clock{2010, 8, 9};
};

TEST_P(CraftedPage, ReadsOnlyWhatIsThere) {
  const auto stream = StreamOfBytes(GetParam().page(512 * 1024));
  EXPECT_TRUE(GetParam().parse(*stream));
}

// The largest page a session keeps: a stop requested while it is parsed ends the parse at once.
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
  std::this_thread::sleep_for(100ms);
  const auto asked = std::chrono::steady_clock::now();
  stop.Request();
  parser.join();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
}

INSTANTIATE_TEST_SUITE_P(Readers, CraftedPage, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace
