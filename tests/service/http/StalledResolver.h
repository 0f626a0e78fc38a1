#pragma once
// A seam in the name look-up of the service test program: getaddrinfo for kStalledHost waits,
// as a resolver that hangs does, until the StalledResolver of the test goes (then it answers
// that the name is unknown); every other name goes to the C library.
#include <chrono>
#include <cstddef>

namespace testsupport {

inline constexpr const char* kStalledHost = "stalled-resolver.invalid";

class StalledResolver {
 public:
  StalledResolver();
  StalledResolver(const StalledResolver&) = delete;
  StalledResolver& operator=(const StalledResolver&) = delete;
  // Lets every held look-up return and waits until they have.
  ~StalledResolver();

  // Waits until at least count look-ups of kStalledHost have begun; false on time-out.
  bool WaitForLookups(std::size_t count, std::chrono::milliseconds timeout) const;
};

}  // namespace testsupport
