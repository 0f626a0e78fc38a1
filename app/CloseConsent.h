#pragma once
// Which pending sends (or uploads) the user has let go so that the program may end. The
// worker answers them in the order they were queued, so the pending ones are always the
// newest: counting each by its place in the queue, a Yes lets go every one up to the newest
// pending when the question was asked, and one queued after that is still to be asked about.
#include <algorithm>
#include <cstdint>

class CloseConsent {
 public:
  // The oldest pending one has been answered.
  void Answered() noexcept { ++answered_; }
  // The place of the newest one queued, with this many pending now.
  std::uint64_t Newest(unsigned pending) const noexcept { return answered_ + pending; }
  // True when some of the pending ones were not let go.
  bool Unasked(unsigned pending) const noexcept { return pending > 0 && Newest(pending) > letGoUpTo_; }
  // A Yes to a question asked when the newest was at place upTo.
  void LetGo(std::uint64_t upTo) noexcept { letGoUpTo_ = std::max(letGoUpTo_, upTo); }
  // A new close: what an earlier one let go counts no more.
  void Withdraw() noexcept { letGoUpTo_ = 0; }

 private:
  std::uint64_t answered_ = 0;
  std::uint64_t letGoUpTo_ = 0;
};
