#pragma once
// Plays a sound file without waiting for it: Play hands the path to a thread of the player's
// own and returns at once, the sound goes on, whole, and a new sound stops the one playing. A
// sound server that accepts the connection and never answers holds that thread, not the
// caller: while it does, the newest sound handed over waits in its place (one replaces another).
//
// The desktop's library for event sounds (libcanberra, on the sound server) plays it. The
// library is loaded from the system's libraries, the sound server reached and the thread
// started by the first sound: a program that plays no sound maps no audio library, opens no
// connection and runs no thread for it.
//
// The thread shares with its owner only a state of its own, so a join that runs out of time
// (the thread is held in the library) destroys nothing it still uses; the failure report is
// cut off first, so a thread left running never calls it again.
#include "platform/OwnedThread.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SoundPlayer {
 public:
  struct Failure {
    std::string path;
    std::string why;  // a missing or unplayable file, no sound server, no libcanberra
    bool operator==(const Failure&) const = default;
  };

  // failed runs on the sound thread each time a sound did not play, once TakeFailures holds it.
  explicit SoundPlayer(std::function<void()> failed = {});
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  // Stops the thread and joins it within OwnedThread::kStopTimeout, unless Join has already run
  // out of time; a thread still held in the library is left to end on its own.
  ~SoundPlayer();

  // Hands the file at path to the sound thread (nothing for an empty path) and returns.
  void Play(std::string_view path);
  // The sounds that did not play since the last call, oldest first.
  std::vector<Failure> TakeFailures();

  // Whether a sound has been handed over: the thread that opens the audio system runs.
  bool Started() const noexcept { return thread_ != nullptr; }

  // Closing: no sound plays after the request; the report is cut off. Join waits at most the
  // duration for the thread to end (true when it has, or never started).
  void RequestStop();
  bool Join(std::chrono::milliseconds timeout);

 private:
  struct State;
  static void Run(State& state);

  std::shared_ptr<State> state_;
  std::unique_ptr<OwnedThread> thread_;
};

}  // namespace platform
