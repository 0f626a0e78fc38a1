#include "service/text/LineSearch.h"

#include <stdexcept>

namespace jubo {

bool SearchText(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match,
                const boost::wregex& pattern, boost::match_flag_type flags) {
  try {
    return boost::regex_search(first, last, match, pattern, flags);
  } catch (const std::runtime_error&) {
    // Boost.Regex reports an exceeded complexity or memory bound as a plain runtime_error
    // (a regex_error for some); nothing usable was found on this subject.
    return false;
  }
}

}  // namespace jubo
