#pragma once
// The worker thread: runs the queued commands one at a time, in push order, and deletes
// each after it has run.
//
// The queue, its lock, the event and the stop signal live in a state that the thread
// shares with its owner, so a bounded join that runs out of time destroys nothing the
// thread still uses. Its end is reported to the owner window by jubo::kWmHttpReadThreadTerminated.
#include "platform/MessageSink.h"
#include "service/commands/Command.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

class THttpReadThread {
 public:
  static constexpr std::chrono::milliseconds kStopTimeout{5000};

  // Starts the thread at once; it finds the queue empty and waits.
  explicit THttpReadThread(platform::WindowHandle owner);
  THttpReadThread(const THttpReadThread&) = delete;
  THttpReadThread& operator=(const THttpReadThread&) = delete;
  // Stops the thread and joins it within kStopTimeout, unless Join has already run out of
  // time; a thread still running then is left to end on its own.
  ~THttpReadThread();

  // Queues only; the caller wakes the worker once it has pushed what it wants to run.
  void PushCommand(std::unique_ptr<jubo::CCommand> command);
  void Wake();
  // The stop request: no queued command runs afterwards, a waiting worker wakes, and a
  // pause or transfer of the running command ends at once.
  void Terminate();
  bool Terminated() const noexcept;

  // Waits at most the duration for the thread to end; true when it has ended.
  bool Join(std::chrono::milliseconds timeout);
  // The exception that ended the thread, or null; meaningful once the thread has ended.
  std::exception_ptr FatalException() const;

 private:
  struct State;
  static void Execute(const std::shared_ptr<State>& state) noexcept;
  static void SetThreadName() noexcept;

  std::shared_ptr<State> state_;
  std::thread thread_;
  bool joinTimedOut_ = false;
};

