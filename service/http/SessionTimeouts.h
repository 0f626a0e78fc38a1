#pragma once
// Time limits of every transfer with the service. A transfer that cannot connect within
// `connect`, that moves no byte for `idle`, that moves less than `lowSpeedBytesPerSecond` on
// average over a whole `lowSpeedWindow`, or that is not over by its `deadline`, fails as a
// transport failure. All but `connect` are measured with platform::SteadyNow.
#include <chrono>

namespace jubo {

struct SessionTimeouts {
  std::chrono::milliseconds connect{20000};
  std::chrono::milliseconds idle{60000};
  // A 512 KiB page takes about five seconds at dial-up speed; 64 bytes a second is no page.
  double lowSpeedBytesPerSecond = 64;  // 0: no low-speed limit
  std::chrono::milliseconds lowSpeedWindow{60000};
  std::chrono::milliseconds deadline{180000};
};

SessionTimeouts GetSessionTimeouts();
// Tests shorten them; the program keeps the defaults.
void SetSessionTimeouts(const SessionTimeouts& timeouts);

}  // namespace jubo
