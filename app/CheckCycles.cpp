#include "app/CheckCycles.h"

#include <iterator>

int CycleToIndex(int milliseconds) noexcept {
  for (int i = 0; i < static_cast<int>(std::size(kCheckCycles)); ++i) {
    if (kCheckCycles[i] == milliseconds) return i;
  }
  return kDefaultCycleIndex;
}

int IndexToCycle(int index) noexcept {
  if (index < 0 || index >= static_cast<int>(std::size(kCheckCycles))) return kCheckCycles[kDefaultCycleIndex];
  return kCheckCycles[index];
}
