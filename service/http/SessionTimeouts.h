#pragma once
// Time limits of every transfer with the service. A transfer that cannot connect within
// `connect`, or that moves no byte for `idle`, fails as a transport failure.
#include <chrono>

namespace jubo {

struct SessionTimeouts {
  std::chrono::milliseconds connect{20000};
  std::chrono::milliseconds idle{60000};
};

SessionTimeouts GetSessionTimeouts();
// Tests shorten them; the program keeps the defaults.
void SetSessionTimeouts(const SessionTimeouts& timeouts);

}  // namespace jubo
