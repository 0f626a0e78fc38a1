#include "platform/StopSignal.h"

namespace platform {
namespace {
thread_local StopSignal* tCurrent = nullptr;
}

StopSignalBinding::StopSignalBinding(StopSignal& signal) : previous_(tCurrent) { tCurrent = &signal; }

StopSignalBinding::~StopSignalBinding() { tCurrent = previous_; }

StopSignal* CurrentStopSignal() noexcept { return tCurrent; }

bool StopRequested() noexcept { return tCurrent && tCurrent->Requested(); }

}  // namespace platform
