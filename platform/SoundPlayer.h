#pragma once
// Plays a sound file without waiting for it: the call returns at once, the sound goes on,
// whole, and a new sound stops the one playing. The desktop's library for event sounds
// (libcanberra, on the sound server) plays it. The library is loaded from the system's
// libraries, and the sound server reached, by the first sound: a program that plays no sound
// maps no audio library and opens no connection.
#include <string>
#include <string_view>

struct ca_context;

namespace platform {

class SoundPlayer {
 public:
  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  // Starts the file at path (nothing for an empty path). Returns why it does not play (a
  // missing or unplayable file, no sound server, no libcanberra), empty when it plays.
  std::string Play(std::string_view path);

  // Whether a sound has opened the audio system.
  bool Opened() const noexcept { return context_ != nullptr; }

 private:
  ca_context* context_ = nullptr;  // made by the first sound
};

}  // namespace platform
