/*
 * Checks that SoundPlayer opens no effect for an empty path and that playing a missing file twice
 * leaves an effect whose load ends in silence, with nothing reported.
 */
#include "platform/qt/SoundPlayer.h"

#include "tests/QtApplication.h"
#include "tests/SilentSoundLoad.h"
#include "tests/TemporaryFolder.h"

#include <QSoundEffect>
#include <gtest/gtest.h>

namespace {

TEST(SoundPlayer, AFileThatCannotBePlayedIsSilence) {
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "the effect's loader thread lives in Qt, which ThreadSanitizer cannot see into";
#endif
  testing_support::QtApplication app;
  testing_support::TemporaryFolder folder;
  platform::SoundPlayer player;
  player.Play("");
  EXPECT_EQ(player.Effect(), nullptr);  // nothing to play: the audio system is not even opened

  const std::string missing = (folder / "missing.wav").string();
  player.Play(missing);
  player.Play(missing);  // again: stops the first, nothing reported
  ASSERT_NE(player.Effect(), nullptr);
  EXPECT_EQ(player.Effect()->source(), QUrl::fromLocalFile(QString::fromStdString(missing)));

  // The effect still points at the missing file; its load must finish without sound.
  EXPECT_TRUE(testing_support::LoadEndsInSilence(*player.Effect()));
}

}  // namespace
