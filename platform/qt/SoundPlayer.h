#pragma once
// Plays a sound file without waiting for it. One long-lived player: the sound goes on
// after the call that started it has returned, and a new sound stops the one playing.
// A file that cannot be played gives silence; nothing is reported.
#include <QObject>

#include <memory>
#include <string_view>

class QSoundEffect;

namespace platform {

class SoundPlayer : public QObject {
 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  void Play(std::string_view path);

  // The effect, for checks; null until the first sound.
  const QSoundEffect* Effect() const { return effect_.get(); }

 private:
  std::unique_ptr<QSoundEffect> effect_;  // made on first use: it opens the audio system
};

}  // namespace platform
