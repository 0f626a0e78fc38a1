#include "service/commands/HttpReadThread.h"

#include "platform/AutoLock.h"
#include "platform/Event.h"
#include "service/commands/CommandMessages.h"

#include <atomic>
#include <cstdlib>
#include <deque>

// The stop signal (bound on the worker: ends pauses and transfers), the end event and the
// fatal exception come with OwnedThread::Shared.
struct THttpReadThread::State : platform::OwnedThread::Shared {
  explicit State(platform::WindowHandle ownerWindow) : owner(ownerWindow) {}

  const platform::WindowHandle owner;
  platform::TEvent commandEvent;  // set after pushes and on stop; reset by the worker under the lock
  platform::TCriticalSection queueLock;
  std::deque<std::unique_ptr<jubo::CCommand>> commandQueue;  // guarded by queueLock
  std::atomic<bool> terminated{false};                       // written under queueLock
};

THttpReadThread::THttpReadThread(platform::WindowHandle owner)
    : state_(std::make_shared<State>(owner)),
      thread_(
          "HttpReadThread", state_, [state = state_] { RunQueue(*state); }, [state = state_] { End(*state); }) {}

// The thread member then joins within kStopTimeout (at once after a timed-out Join).
THttpReadThread::~THttpReadThread() { Terminate(); }

void THttpReadThread::PushCommand(std::unique_ptr<jubo::CCommand> command) {
  if (!command) return;
  platform::TAutoLock lock(state_->queueLock);
  state_->commandQueue.push_back(std::move(command));
}

void THttpReadThread::Wake() { state_->commandEvent.Set(); }

void THttpReadThread::Terminate() {
  {
    platform::TAutoLock lock(state_->queueLock);
    state_->terminated.store(true);
  }
  state_->stop.Request();
  Wake();
}

bool THttpReadThread::Terminated() const noexcept { return state_->terminated.load(); }

bool THttpReadThread::Join(std::chrono::milliseconds timeout) { return thread_.Join(timeout); }

std::exception_ptr THttpReadThread::FatalException() const { return thread_.FatalException(); }

void THttpReadThread::RunQueue(State& state) {
  for (;;) {
    std::unique_ptr<jubo::CCommand> command;
    {
      platform::TAutoLock lock(state.queueLock);
      if (state.terminated.load()) break;
      if (!state.commandQueue.empty()) {
        command = std::move(state.commandQueue.front());
        state.commandQueue.pop_front();
      }
      // Reset on every pass under the lock that guards pushing: a push before this point is
      // found by this pass or the next, and a wake after it leaves the event set.
      state.commandEvent.Reset();
    }
    if (command) {
      command->Execute();
    } else {
      state.commandEvent.Wait();
    }
  }
}

// After the queue, also when an exception ended it: the owner is told.
void THttpReadThread::End(State& state) {
  // Queued commands never run after the end; they go here rather than with the last owner.
  std::deque<std::unique_ptr<jubo::CCommand>> abandoned;
  {
    platform::TAutoLock lock(state.queueLock);
    abandoned.swap(state.commandQueue);
  }
  abandoned.clear();
  if (state.owner) {
    platform::PostMessage(state.owner, jubo::kWmHttpReadThreadTerminated, state.fatalException ? 1 : 0, 0);
  }
}

void StopWorkerOrLeave(THttpReadThread& worker, std::chrono::milliseconds timeout,
                       const std::function<void()>& beforeLeaving, int exitCode) {
  worker.Terminate();
  if (worker.Join(timeout)) return;
  // The worker may still write into what the main form owns: destroy nothing, leave now.
  if (beforeLeaving) beforeLeaving();
  std::quick_exit(exitCode);
}
