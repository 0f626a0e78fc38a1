#pragma once
// What the sound module gives the sound player: one sound effect, reached only through this
// interface, so that the program itself does not link the audio libraries. The module
// (libjubo_sound.so, platform/soundmodule) is loaded when the first sound is to play.
class QSoundEffect;
class QUrl;

namespace platform {

class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;
  // Stops the sound playing, then plays source (once it has loaded).
  virtual void Play(const QUrl& source) = 0;
  virtual const QSoundEffect* Effect() const = 0;
};

// The module's file name and its one entry point, which makes an output the caller owns.
inline constexpr const char* kSoundModuleName = "libjubo_sound.so";
inline constexpr const char* kSoundModuleEntry = "JuboCreateSoundOutput";
using CreateSoundOutput = ISoundOutput* (*)();

}  // namespace platform
