#include "service/LineSearch.h"

namespace jubo {

bool SearchText(std::wstring::const_iterator first, std::wstring::const_iterator last, boost::wsmatch& match,
                const boost::wregex& pattern, boost::match_flag_type flags) {
  try {
    return boost::regex_search(first, last, match, pattern, flags);
  } catch (const boost::regex_error&) {
    // Complexity or stack bound exceeded: nothing usable was found on this subject.
    return false;
  }
}

}  // namespace jubo
