#pragma once
// Captured digits of a page as an integer. A page may hold any run of digits; a run too long
// for an int is held at the largest int, so a strange page never overflows or throws.
#include <boost/regex.hpp>

namespace jubo {

// The decimal value of the digits of the capture; 0 for a capture that did not take part.
int CapturedNumber(const boost::wssub_match& digits) noexcept;

}  // namespace jubo
