// The sound module, libjubo_sound.so: the program's one user of Qt Multimedia. The sound
// player loads it when the first sound is to play (platform/qt/SoundPlayer.cpp).
#include "platform/qt/SoundOutput.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

class SoundEffectOutput final : public platform::ISoundOutput {
 public:
  void Play(const QUrl& source) override {
    effect_.stop();
    if (effect_.source() != source) effect_.setSource(source);
    effect_.play();  // an effect still loading plays once it has loaded
  }
  const QSoundEffect* Effect() const override { return &effect_; }

 private:
  QSoundEffect effect_;  // it opens the audio system
};

}  // namespace

extern "C" platform::ISoundOutput* JuboCreateSoundOutput() { return new SoundEffectOutput; }
