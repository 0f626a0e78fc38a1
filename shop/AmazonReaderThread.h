#pragma once
// The thread that reads the shop rankings once per program run: every ranking of the list
// in its order, a new one at most once a second, with its thumbnails; once six rankings
// are ready (or at the end, when fewer became ready) it hands over to the owner window.
//
// The hand-over is a message posted to the owner's window handle, so it never waits for
// the main thread and never holds up a shutdown; a window that has gone drops it. The
// owner's message handler passes it on with DispatchAmazonReaderMessage.
//
// The window owns the thread and its list. Closing, it calls Terminate (which wakes the
// thread's pauses and ends a running transfer) and Join, and destroys the list only after
// Join succeeded; when Join runs out of time the program leaves without destroying it.
#include "platform/MessageSink.h"
#include "platform/OwnedThread.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>

class CAmazonRankingList;

// wParam and lParam are 0.
inline constexpr std::uint32_t kWmAmazonRankingsReady = platform::kWmApp + 0x100;

// What the owner window implements.
class IAmazonReaderOwner {
 public:
  virtual ~IAmazonReaderOwner() = default;
  // On the main thread, at most once per run: the panel may start.
  virtual void EnableUpdateCMTimer() = 0;
};

// True, after calling owner.EnableUpdateCMTimer(), when the message is the thread's hand-over.
bool DispatchAmazonReaderMessage(std::uint32_t message, IAmazonReaderOwner& owner);

class AmazonReaderThread {
 public:
  static constexpr std::chrono::milliseconds kStopTimeout = platform::OwnedThread::kStopTimeout;
  static constexpr int kReadyForHandOver = 6;

  // Starts the thread at once on the list, which must be built and must outlive it.
  AmazonReaderThread(CAmazonRankingList& list, platform::WindowHandle owner);
  AmazonReaderThread(const AmazonReaderThread&) = delete;
  AmazonReaderThread& operator=(const AmazonReaderThread&) = delete;
  // Terminates and joins within kStopTimeout (at once when Join has already run out of
  // time); a thread still running then is left to end on its own.
  ~AmazonReaderThread();

  // The stop request: the thread returns at its next check without handing over. (An
  // exception that ends the thread does not hand over either; it is kept below.)
  void Terminate();
  // Waits at most the duration for the thread to end; true when it has ended.
  bool Join(std::chrono::milliseconds timeout);
  // The exception that ended the thread, or null; meaningful once it has ended.
  std::exception_ptr FatalException() const;

 private:
  struct State;
  static void Run(State& state);

  std::shared_ptr<State> state_;
  platform::OwnedThread thread_;
};
