#include "platform/SoundPlayer.h"

#include "tests/PumpUntil.h"
#include "tests/QtApplication.h"
#include "tests/ScopedVariable.h"
#include "tests/TemporaryFolder.h"
#include "tests/platform/MuteSoundServer.h"
#include "tests/platform/SoundServer.h"
#include "tools/demo/WaveFile.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::PumpUntil;
using Failure = platform::SoundPlayer::Failure;

// A chime of two notes, 0.2 s at 440 Hz then 0.2 s at 660 Hz: a 16-bit mono WAVE file.
constexpr double kChimeSeconds = 0.4;

void WriteChime(const std::filesystem::path& path) {
  constexpr uint32_t kRate = testing_support::SoundServer::kRate;
  std::vector<int16_t> samples;
  for (const double frequency : {440.0, 660.0}) {
    for (uint32_t i = 0; i < kRate / 5; ++i) {
      samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * frequency * i / kRate)));
    }
  }
  std::ofstream(path, std::ios::binary) << demo::MonoWave(samples, kRate);
}

// The failures the player reports, as its owner takes them when told.
class FailureLog {
 public:
  std::function<void()> Report() {
    return [this] { reports_.fetch_add(1); };
  }
  // Waits until count failures have been reported in all, and gives those taken so far.
  std::vector<Failure> WaitFor(platform::SoundPlayer& player, std::size_t count) {
    PumpUntil([&] {
      for (Failure& failure : player.TakeFailures()) taken_.push_back(std::move(failure));
      return taken_.size() >= count;
    });
    return taken_;
  }
  int Reports() const { return reports_.load(); }

 private:
  std::atomic<int> reports_{0};
  std::vector<Failure> taken_;
};

// Files that cannot be played: each is silence and one reason; the chime after them is the one
// sound the sink hears.
TEST(SoundPlayer, AFileThatCannotBePlayedIsSilence) {
  testing_support::QtApplication app;
  testing_support::SoundServer server;
  ASSERT_TRUE(server.Available()) << server.Log();
  const testing_support::TemporaryFolder& folder = server.Folder();
  const std::filesystem::path chime = folder / "chime.wav";
  WriteChime(chime);
  std::ofstream(folder / "text.wav") << "not a sound\n";
  std::filesystem::create_directory(folder / "folder.wav");
  testing_support::SinkRecording recording(server);
  ASSERT_TRUE(recording.WaitUntilRecording());

  FailureLog log;
  platform::SoundPlayer player(log.Report());
  player.Play("");
  EXPECT_FALSE(player.Started());  // nothing to play: no thread, the audio system is not even opened
  std::size_t played = 0;
  for (const char* name : {"missing.wav", "text.wav", "folder.wav", "missing.wav"}) {
    player.Play((folder / name).string());
    const std::vector<Failure> failures = log.WaitFor(player, ++played);
    ASSERT_EQ(failures.size(), played) << name;
    EXPECT_EQ(failures.back().path, (folder / name).string());
    EXPECT_NE(failures.back().why, "") << name;
  }
  EXPECT_TRUE(player.Started());

  player.Play(chime.string());
  const std::vector<double> heard = recording.WaitForSounds(1);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_TRUE(player.TakeFailures().empty());
  EXPECT_EQ(log.Reports(), 4);
}

TEST(SoundPlayer, TheWholeFilePlaysOnTheSoundServerEveryTime) {
  testing_support::SoundServer server;
  ASSERT_TRUE(server.Available()) << server.Log();
  const std::filesystem::path chime = server.Folder() / "chime.wav";
  WriteChime(chime);
  testing_support::SinkRecording recording(server);
  ASSERT_TRUE(recording.WaitUntilRecording());

  platform::SoundPlayer player;
  for (size_t play = 1; play <= 3; ++play) {
    player.Play(chime.string());
    const std::vector<double> heard = recording.WaitForSounds(play);
    ASSERT_EQ(heard.size(), play) << server.Log();
    EXPECT_GE(heard.back(), 0.97 * kChimeSeconds) << "play " << play << " heard for " << heard.back() << " s";
  }
  EXPECT_TRUE(player.TakeFailures().empty());
}

// A sound test keeps to folders of its own: nothing lands in the home of whoever runs it.
TEST(SoundPlayer, TheSoundTestsWriteNothingIntoTheHomeOfTheUserWhoRunsThem) {
  testing_support::TemporaryFolder runnersHome;
  const testing_support::ScopedVariables runner({{"HOME", runnersHome.Path().string()},
                                                 {"XDG_CONFIG_HOME", std::nullopt},
                                                 {"XDG_DATA_HOME", std::nullopt},
                                                 {"XDG_CACHE_HOME", std::nullopt},
                                                 {"XDG_STATE_HOME", std::nullopt},
                                                 {"XDG_RUNTIME_DIR", std::nullopt}});
  {
    testing_support::SoundServer server;
    ASSERT_TRUE(server.Available()) << server.Log();
    const std::filesystem::path chime = server.Folder() / "chime.wav";
    WriteChime(chime);
    testing_support::SinkRecording recording(server);
    ASSERT_TRUE(recording.WaitUntilRecording());
    platform::SoundPlayer player;
    player.Play(chime.string());
    EXPECT_EQ(recording.WaitForSounds(1).size(), 1u) << server.Log();
  }
  std::string written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(runnersHome.Path())) {
    written += entry.path().string() + "\n";
  }
  EXPECT_EQ(written, "");
}

// A sound server that takes the connection and never answers holds the sound thread in the
// library (for about 30 s a sound), never the caller: Play returns while the server still
// holds the connection, the caller's timers keep firing, and of the sounds handed over
// meanwhile only the newest waits. Once the server lets go, each sound that did not play is
// reported once.
TEST(SoundPlayer, ASoundServerThatDoesNotAnswerHoldsOnlyTheSoundThread) {
  testing_support::QtApplication app;
  testing_support::MuteSoundServer server;
  ASSERT_TRUE(server.Available());
  const testing_support::TemporaryFolder& folder = server.Folder();
  for (const char* name : {"first.wav", "second.wav", "third.wav"}) WriteChime(folder / name);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(10);

  FailureLog log;
  platform::SoundPlayer player(log.Report());
  player.Play((folder / "first.wav").string());
  ASSERT_TRUE(PumpUntil([&] { return server.Accepted() > 0; }));  // the library waits on the server
  const int ticksHeld = ticks;
  ASSERT_TRUE(PumpUntil([&] { return ticks >= ticksHeld + 20; }));
  player.Play((folder / "second.wav").string());
  player.Play((folder / "third.wav").string());  // replaces the second, still waiting
  ASSERT_TRUE(PumpUntil([&] { return ticks >= ticksHeld + 40; }));
  EXPECT_EQ(log.Reports(), 0) << "the server still holds the first sound";
  EXPECT_EQ(server.Accepted(), 1);

  server.Release();
  const std::vector<Failure> failures = log.WaitFor(player, 2);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].path, (folder / "first.wav").string());
  EXPECT_EQ(failures[1].path, (folder / "third.wav").string());
  for (const Failure& failure : failures) EXPECT_NE(failure.why, "");
}

// Closing while the library holds the sound thread: the join runs out of time (the owner then
// leaves, destroying nothing), and the thread, let go later, reports nothing and plays nothing.
TEST(SoundPlayer, AThreadHeldAtTheStopEndsOnItsOwnAndReportsNothing) {
  testing_support::QtApplication app;
  testing_support::MuteSoundServer server;
  ASSERT_TRUE(server.Available());
  const std::filesystem::path chime = server.Folder() / "chime.wav";
  WriteChime(chime);
  FailureLog log;
  platform::SoundPlayer player(log.Report());
  player.Play(chime.string());
  ASSERT_TRUE(PumpUntil([&] { return server.Accepted() > 0; }));
  player.Play(chime.string());  // waits behind the held one

  player.RequestStop();
  EXPECT_FALSE(player.Join(0ms));
  player.Play(chime.string());  // after the stop: nothing
  server.Release();
  EXPECT_TRUE(player.Join(60s));
  EXPECT_EQ(server.Accepted(), 1);
  EXPECT_EQ(log.Reports(), 0);
  EXPECT_TRUE(player.TakeFailures().empty());
}

}  // namespace
