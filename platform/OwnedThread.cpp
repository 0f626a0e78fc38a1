#include "platform/OwnedThread.h"

#include "platform/ThreadName.h"

namespace platform {

OwnedThread::OwnedThread(const char* name, std::shared_ptr<Shared> shared, std::function<void()> body,
                         std::function<void()> end)
    : shared_(std::move(shared)),
      thread_([name, shared = shared_, body = std::move(body), end = std::move(end)]() noexcept {
        SetCurrentThreadName(name);
        {
          const StopSignalBinding binding(shared->stop);
          try {
            body();
          } catch (...) {
            shared->fatalException = std::current_exception();  // kept for the owner
          }
          try {
            if (end) end();
          } catch (...) {
            // The end step failed (a destructor or the message sink): the thread still ends in order.
          }
        }
        shared->finished.Set();
      }) {}

OwnedThread::~OwnedThread() {
  RequestStop();
  if (!thread_.joinable()) return;
  if (shared_->finished.WaitFor(joinTimedOut_ ? std::chrono::milliseconds{0} : kStopTimeout)) {
    thread_.join();
  } else {
    thread_.detach();  // it keeps its share of the state and ends on its own
  }
}

bool OwnedThread::Join(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return true;
  if (!shared_->finished.WaitFor(timeout)) {
    joinTimedOut_ = true;
    return false;
  }
  thread_.join();
  return true;
}

std::exception_ptr OwnedThread::FatalException() const {
  return shared_->finished.IsSet() ? shared_->fatalException : nullptr;
}

}  // namespace platform
