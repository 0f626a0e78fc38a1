#pragma once
// Plays a sound file without waiting for it. One long-lived player: the sound goes on
// after the call that started it has returned, and a new sound stops the one playing.
// A file that cannot be played gives silence; nothing is reported.
//
// The audio system (Qt Multimedia and the libraries under it) comes with the sound module,
// which the first sound loads: a program that plays no sound never loads them. Without the
// module there is silence as well.
#include <QObject>

#include <memory>
#include <string_view>

class QSoundEffect;

namespace platform {

class ISoundOutput;

class SoundPlayer : public QObject {
 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  void Play(std::string_view path);

  // The effect, for checks; null until the first sound.
  const QSoundEffect* Effect() const;

 private:
  std::unique_ptr<ISoundOutput> output_;  // made on first use: it opens the audio system
};

}  // namespace platform
