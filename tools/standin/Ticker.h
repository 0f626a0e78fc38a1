#pragma once
// Runs a task on a thread of its own at a fixed interval until stopped. The pauses go
// through platform::Sleep with the thread's stop signal bound, so stopping ends a pause at
// once.
#include "platform/StopSignal.h"

#include <chrono>
#include <functional>
#include <thread>

namespace standin {

class Ticker {
 public:
  // The first run comes one interval after the start.
  Ticker(std::chrono::milliseconds interval, std::function<void()> task);
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;
  ~Ticker();

  // Ends the pause or waits for the running task, then joins the thread.
  void Stop();

 private:
  void Run();

  std::chrono::milliseconds interval_;
  std::function<void()> task_;
  platform::StopSignal stop_;
  std::thread thread_;
};

}  // namespace standin
