#pragma once
// The worker thread: runs the queued commands one at a time, in push order, and deletes
// each after it has run.
//
// The queue, its lock, the event and the stop signal live in a state that the thread
// shares with its owner, so a bounded join that runs out of time destroys nothing the
// thread still uses. Its end is reported to the owner window by jubo::kWmHttpReadThreadTerminated.
//
// Closing the program (the main form follows this rule; StopWorkerOrLeave below does it):
//   1. Stop the worker (Terminate) and join it within kStopTimeout. The stop wakes the queue,
//      ends a pause, aborts a transfer at once (also in the middle of a name look-up) and
//      ends a parse at its next line, so the join normally ends at once.
//   2. Only once the join has succeeded may the main form destroy what a command was handed:
//      the result containers, the error text, the page integers.
//   3. When the join runs out of time, the running command may still write into all of those,
//      and it still reads the readers' patterns, the settings and the message sink. Then
//      nothing may be destroyed: the settings are saved and the process leaves at once by
//      std::quick_exit, which runs no destructor, instead of returning from main or calling
//      exit. Nothing may be registered with at_quick_exit that the worker can reach.
#include "platform/MessageSink.h"
#include "platform/OwnedThread.h"
#include "service/commands/Command.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class THttpReadThread {
 public:
  static constexpr std::chrono::milliseconds kStopTimeout = platform::OwnedThread::kStopTimeout;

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
  static void RunQueue(State& state);
  static void End(State& state);

  std::shared_ptr<State> state_;
  platform::OwnedThread thread_;
};

// The close of rule 3 above: stops the worker and joins it within the timeout; when that
// runs out, runs beforeLeaving (the main form saves its settings there) and leaves the process
// by std::quick_exit(exitCode). Returns only when the worker has ended.
void StopWorkerOrLeave(THttpReadThread& worker, std::chrono::milliseconds timeout,
                       const std::function<void()>& beforeLeaving, int exitCode = 0);
