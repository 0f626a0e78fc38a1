#include "service/commands/HttpReadThread.h"

#include "platform/AutoLock.h"
#include "platform/Event.h"
#include "platform/StopSignal.h"
#include "platform/ThreadName.h"
#include "service/commands/CommandMessages.h"

#include <atomic>
#include <cstdlib>
#include <deque>

struct THttpReadThread::State {
  explicit State(platform::WindowHandle ownerWindow) : owner(ownerWindow) {}

  const platform::WindowHandle owner;
  platform::TEvent commandEvent;  // set after pushes and on stop; reset by the worker under the lock
  platform::TCriticalSection queueLock;
  std::deque<std::unique_ptr<jubo::CCommand>> commandQueue;  // guarded by queueLock
  std::atomic<bool> terminated{false};                 // written under queueLock
  platform::StopSignal stop;                           // bound on the worker: ends pauses and transfers
  platform::TEvent finished;
  std::exception_ptr fatalException;  // written before finished is set, read after
};

THttpReadThread::THttpReadThread(platform::WindowHandle owner)
    : state_(std::make_shared<State>(owner)), thread_(&THttpReadThread::Execute, state_) {}

THttpReadThread::~THttpReadThread() {
  Terminate();
  if (!thread_.joinable()) return;
  if (state_->finished.WaitFor(joinTimedOut_ ? std::chrono::milliseconds{0} : kStopTimeout)) {
    thread_.join();
  } else {
    thread_.detach();  // it keeps its share of the state and ends on its own
  }
}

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

bool THttpReadThread::Join(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return true;
  if (!state_->finished.WaitFor(timeout)) {
    joinTimedOut_ = true;
    return false;
  }
  thread_.join();
  return true;
}

std::exception_ptr THttpReadThread::FatalException() const {
  return state_->finished.IsSet() ? state_->fatalException : nullptr;
}

void THttpReadThread::SetThreadName() noexcept { platform::SetCurrentThreadName("HttpReadThread"); }

void THttpReadThread::Execute(const std::shared_ptr<State>& state) noexcept {
  SetThreadName();
  platform::StopSignalBinding stopBinding(state->stop);
  try {
    for (;;) {
      std::unique_ptr<jubo::CCommand> command;
      {
        platform::TAutoLock lock(state->queueLock);
        if (state->terminated.load()) break;
        if (!state->commandQueue.empty()) {
          command = std::move(state->commandQueue.front());
          state->commandQueue.pop_front();
        }
        // Reset on every pass under the lock that guards pushing: a push before this point is
        // found by this pass or the next, and a wake after it leaves the event set.
        state->commandEvent.Reset();
      }
      if (command) {
        command->Execute();
      } else {
        state->commandEvent.Wait();
      }
    }
  } catch (...) {
    state->fatalException = std::current_exception();  // the owner is told below
  }

  // Queued commands never run after the end; they go here rather than with the last owner.
  std::deque<std::unique_ptr<jubo::CCommand>> abandoned;
  {
    platform::TAutoLock lock(state->queueLock);
    abandoned.swap(state->commandQueue);
  }
  try {
    abandoned.clear();
    if (state->owner) {
      platform::PostMessage(state->owner, jubo::kWmHttpReadThreadTerminated, state->fatalException ? 1 : 0, 0);
    }
  } catch (...) {
    // A command's destructor or the sink failed: the thread still ends in order.
  }
  state->finished.Set();
}

void StopWorkerOrLeave(THttpReadThread& worker, std::chrono::milliseconds timeout,
                       const std::function<void()>& beforeLeaving, int exitCode) {
  worker.Terminate();
  if (worker.Join(timeout)) return;
  // The worker may still write into what the main form owns: destroy nothing, leave now.
  if (beforeLeaving) beforeLeaving();
  std::quick_exit(exitCode);
}
