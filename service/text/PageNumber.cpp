/*
 * Reads a capture's leading decimal digits as an int; the first non-digit ends the number.
 */
#include "service/text/PageNumber.h"

#include <climits>

namespace jubo {

int CapturedNumber(const boost::wssub_match& digits) noexcept {
  if (!digits.matched) return 0;
  long long value = 0;
  for (auto it = digits.first; it != digits.second && *it >= L'0' && *it <= L'9'; ++it) {
    value = value * 10 + (*it - L'0');
    // Capping here keeps value from overflowing.
    if (value >= INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

}  // namespace jubo
