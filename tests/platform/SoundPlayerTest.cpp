#include "platform/SoundPlayer.h"

#include "tests/TemporaryFolder.h"
#include "tests/platform/SoundServer.h"
#include "tools/demo/WaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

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

// Files that cannot be played: each is silence and a reason; the chime after them is the one
// sound the sink hears.
TEST(SoundPlayer, AFileThatCannotBePlayedIsSilence) {
  testing_support::SoundServer server;
  ASSERT_TRUE(server.Available()) << server.Log();
  const testing_support::TemporaryFolder& folder = server.Folder();
  const std::filesystem::path chime = folder / "chime.wav";
  WriteChime(chime);
  std::ofstream(folder / "text.wav") << "not a sound\n";
  std::filesystem::create_directory(folder / "folder.wav");
  testing_support::SinkRecording recording(server);
  ASSERT_TRUE(recording.WaitUntilRecording());

  platform::SoundPlayer player;
  EXPECT_EQ(player.Play(""), "");
  EXPECT_FALSE(player.Opened());  // nothing to play: the audio system is not even opened
  for (const char* name : {"missing.wav", "text.wav", "folder.wav", "missing.wav"}) {
    EXPECT_NE(player.Play((folder / name).string()), "") << name;
  }
  EXPECT_TRUE(player.Opened());

  EXPECT_EQ(player.Play(chime.string()), "");
  const std::vector<double> heard = recording.WaitForSounds(1);
  EXPECT_EQ(heard.size(), 1u);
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
    EXPECT_EQ(player.Play(chime.string()), "");
    const std::vector<double> heard = recording.WaitForSounds(play);
    ASSERT_EQ(heard.size(), play) << server.Log();
    EXPECT_GE(heard.back(), 0.97 * kChimeSeconds) << "play " << play << " heard for " << heard.back() << " s";
  }
}

}  // namespace
