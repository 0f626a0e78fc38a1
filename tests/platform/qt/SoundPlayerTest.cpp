#include "platform/qt/SoundPlayer.h"

#include "tests/QtApplication.h"
#include "tests/TemporaryFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

  // The effect loads on a thread of Qt's; its failure ends in silence, not in a report. Where
  // the load has failed before the first play() (a busy machine), play() turns Error into Null.
  QElapsedTimer waited;
  waited.start();
  while (player.Effect()->status() == QSoundEffect::Loading && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_TRUE(player.Effect()->status() == QSoundEffect::Error || player.Effect()->status() == QSoundEffect::Null)
      << "status " << player.Effect()->status();
  EXPECT_FALSE(player.Effect()->isPlaying());
}

}  // namespace
