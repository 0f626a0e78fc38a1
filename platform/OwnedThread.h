#pragma once
// A long-lived thread that its owner stops and joins within a bound (the worker, the shop
// thread).
//
// Everything the thread uses lives in a state that it shares with its owner (derived from
// Shared), so a join that runs out of time destroys nothing the thread still uses: the thread
// is then left to end on its own. The body runs with the state's stop signal bound (pauses,
// transfers and line reading end when it is raised) and never lets an exception escape: the
// exception is kept as the thread's fatal exception, and the end step still runs.
#include "platform/Event.h"
#include "platform/StopSignal.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

class OwnedThread {
 public:
  struct Shared {
    StopSignal stop;
    TEvent finished;
    std::exception_ptr fatalException;  // written before finished is set, read after
  };

  // Starts the thread at once: it takes the name, runs body, then end (which may read the
  // fatal exception; what it throws is dropped), then sets finished. Both keep their own
  // share of the state.
  OwnedThread(const char* name, std::shared_ptr<Shared> shared, std::function<void()> body,
              std::function<void()> end = {});
  OwnedThread(const OwnedThread&) = delete;
  OwnedThread& operator=(const OwnedThread&) = delete;
  // Requests the stop and joins within stopTimeout, at once when a Join has already run out
  // of time; a thread still running then is left to end on its own.
  ~OwnedThread();

  void RequestStop() { shared_->stop.Request(); }
  // Waits at most the duration for the thread to end; true when it has ended.
  bool Join(std::chrono::milliseconds timeout);
  // The exception that ended the body, or null; meaningful once the thread has ended.
  std::exception_ptr FatalException() const;

  static constexpr std::chrono::milliseconds kStopTimeout{5000};

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool joinTimedOut_ = false;
};

}  // namespace platform
