/*
 * Issues each key as 16 hex digits of the count times a fixed constant followed by the count
 * itself in at least 8 hex digits, so each new count gives a key unlike the earlier ones.
 */
#include "tools/standin/PostKeys.h"

#include <cstdio>

namespace standin {

std::string PostKeys::Issue() {
  char key[48];
  const unsigned long long n = static_cast<unsigned long long>(++count);
  std::snprintf(key, sizeof key, "%016llx%08llx", n * 0x9e3779b97f4a7c15ULL, n);
  issued.insert(key);
  return key;
}

}  // namespace standin
