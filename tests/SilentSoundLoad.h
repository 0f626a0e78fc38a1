#pragma once
// The end of a sound effect's failed load, which runs on a thread of Qt's: silence, not a
// report. Where the load has failed before the first play() (a busy machine), play() turns
// Error into Null, so either status is that end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSoundEffect>
#include <gtest/gtest.h>

namespace testing_support {

// Pumps events until the effect has stopped loading (at most 20 s), then checks that the load
// ended in silence.
inline testing::AssertionResult LoadEndsInSilence(const QSoundEffect& effect) {
  QElapsedTimer waited;
  waited.start();
  while (effect.status() == QSoundEffect::Loading && waited.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  if (effect.status() != QSoundEffect::Error && effect.status() != QSoundEffect::Null) {
    return testing::AssertionFailure() << "status " << effect.status();
  }
  if (effect.isPlaying()) return testing::AssertionFailure() << "the effect plays";
  return testing::AssertionSuccess();
}

}  // namespace testing_support
