// The home-page text log: golden CP932 bytes at a fixed time, items that have no CP932 form
// left out, calls appended, and a file that cannot be opened left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Clock.h"
#include "service/pages/HomeLogWriter.h"
#include "tests/service/pages/PageStream.h"

namespace {

// Installs itself as the process clock and restores the previous one when destroyed, so each
// scoped block gives the calls inside it one fixed time.
class StoppedClock : public platform::IClock {
 public:
  explicit StoppedClock(platform::LocalTime now) : now_(now), previous_(platform::SetClock(this)) {}
  ~StoppedClock() override { platform::SetClock(previous_); }
  platform::LocalTime Now() const override { return now_; }

 private:
  platform::LocalTime now_;
  platform::IClock* previous_;
};

// Every stamp falls on 2010-08-09 and is written as "2010/08/09 hh:mm:ss", as the appended line in
// the second test shows.
platform::LocalTime At(int hour, int minute, int second) {
  platform::LocalTime time;
  time.year = 2010;
  time.month = 8;
  time.day = 9;
  time.hour = hour;
  time.minute = minute;
  time.second = second;
  return time;
}

// The item's date is only {month, day}; Record also uses {-1, -1} for one comment.
template <class Item>
Item Dated(int month, int day, const std::wstring& title) {
  Item item;
  item.date = {month, day};
  item.title = title;
  return item;
}

// Fills counts and every kind of item so that one call writes every kind of line the golden file
// holds.
jubo::CHomeInfo Record() {
  jubo::CHomeInfo info;
  info.newMessageCount = 2;
  info.newCommentDiaryCount = 1;
  info.newMovieCommentCount = 3;
  auto diary = Dated<jubo::NewDiary>(8, 7, L"今日の①ランチ");
  diary.ownerName = L"はなこ";
  auto unwritable = Dated<jubo::NewDiary>(8, 7, L"絵文字");
  unwritable.ownerName = L"🙂";  // no CP932 form: this item only is left out
  info.diaries = {diary, unwritable};
  auto comment = Dated<jubo::NewDiaryComment>(-1, -1, L"映画～感想");
  comment.ownerName = L"さとう";
  comment.commentCount = 12;
  info.diaryComments = {comment};
  for (const auto& [month, day, title, count, community, kind] :
       {std::tuple{8, 6, L"オフ会～夏", 4, L"東京オフ会", jubo::NewCommunityLog::kEvent},
        std::tuple{8, 5, L"好きな色は？", 0, L"色&amp;形", jubo::NewCommunityLog::kEnquete},
        std::tuple{8, 4, L"雑談", 3, L"㈱ジュボ愛好会", jubo::NewCommunityLog::kTopic}}) {
    auto post = Dated<jubo::NewCommunityLog>(month, day, title);
    post.commentCount = count;
    post.communityName = community;
    post.kind = kind;
    info.communityLogs.push_back(post);
  }
  auto album = Dated<jubo::NewAlbum>(8, 1, L"アルバム");
  album.name = L"ゆき";
  info.albums = {album};
  auto review = Dated<jubo::NewReview>(8, 2, L"本");
  review.name = L"じろう";
  info.reviews = {review};
  auto movie = Dated<jubo::NewMovie>(8, 3, L"🙂動画");
  movie.name = L"じろう";
  info.movies = {movie};
  return info;
}

class HomeLog : public testing::Test {
 protected:
  // One folder per test name under the temp directory, emptied before and after, so that tests
  // never share a log file.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("jubo_homelog_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path = (folder_ / "201008.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Read in binary so that the LF line ends are compared byte for byte.
  std::string Written() const {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::string path;

 private:
  std::filesystem::path folder_;
};

TEST_F(HomeLog, WritesTheGoldenCp932LinesWithOneStampAndLfEnds) {
  const StoppedClock clock(At(7, 8, 9));
  WriteHomeLog(Record(), path);
  EXPECT_EQ(Written(), testing_pages::ReadFixture("home_log_golden.txt"));
}

// The second call writes after the golden lines, stamped with its own clock's 23:59:59 rather than
// the first time.
TEST_F(HomeLog, EachCallAppendsItsLinesAtItsOwnTime) {
  jubo::CHomeInfo second;
  second.newAlbumCommentCount = 1;
  {
    const StoppedClock clock(At(7, 8, 9));
    WriteHomeLog(Record(), path);
  }
  {
    const StoppedClock clock(At(23, 59, 59));
    WriteHomeLog(second, path);
  }
  // " 新着アルバムコメントが(1)件ありました。" in CP932
  EXPECT_EQ(Written(), testing_pages::ReadFixture("home_log_golden.txt") +
                           "2010/08/09 23:59:59 \x90\x56\x92\x85\x83\x41\x83\x8B\x83\x6F\x83\x80\x83\x52\x83\x81\x83"
                           "\x93\x83\x67\x82\xAA(1)\x8C\x8F\x82\xA0\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x42\n");
}

// Even with nothing to log, the call creates the file.
TEST_F(HomeLog, NothingNewWritesNoLineButMakesTheFile) {
  WriteHomeLog(jubo::CHomeInfo(), path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Written(), "");
}

TEST_F(HomeLog, AFileThatCannotBeOpenedIsLeftAlone) {
  // The path runs through a directory that does not exist; the call must not throw, and nothing is
  // created at path either.
  EXPECT_NO_THROW(WriteHomeLog(Record(), path + "/missing/201008.txt"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
