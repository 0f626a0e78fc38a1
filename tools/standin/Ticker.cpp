/*
 * Runs the ticker thread: it sleeps one interval, checks the stop signal, then runs the task,
 * reporting any exception on stderr and carrying on.
 */
#include "tools/standin/Ticker.h"

#include "platform/Sleeper.h"
#include "platform/ThreadName.h"

#include <cstdio>
#include <exception>

namespace standin {

Ticker::Ticker(std::chrono::milliseconds interval, std::function<void()> task)
    : interval_(interval), task_(std::move(task)), thread_([this] { Run(); }) {}

Ticker::~Ticker() { Stop(); }

void Ticker::Stop() {
  stop_.Request();
  // The joinable check lets a second Stop, such as the destructor's, pass without joining again.
  if (thread_.joinable()) thread_.join();
}

void Ticker::Run() {
  platform::SetCurrentThreadName("standin-ticker");
  platform::StopSignalBinding binding(stop_);
  while (true) {
    platform::Sleep(interval_);
    if (stop_.Requested()) return;
    try {
      task_();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "jubo-standin: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "jubo-standin: a timed step failed\n");
    }
  }
}

}  // namespace standin
