#include "service/http/SessionTimeouts.h"

#include "common/NeverDestroyed.h"
#include "common/SharedSetting.h"

namespace jubo {
namespace {

// Never destroyed: a worker left running at exit may still start a transfer.
struct Setting : SharedSetting<SessionTimeouts> {};

}  // namespace

SessionTimeouts GetSessionTimeouts() { return NeverDestroyed<Setting>().Get(); }

void SetSessionTimeouts(const SessionTimeouts& timeouts) { NeverDestroyed<Setting>().Set(timeouts); }

}  // namespace jubo
