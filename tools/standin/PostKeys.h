#pragma once
// The post keys that the service's forms hand out (message forms, the diary confirmation): a
// model part. A form is taken only with a key it handed out.
#include <set>
#include <string>

namespace standin {

struct PostKeys {
  std::set<std::string> issued;
  int count = 0;

  // A new key of lower-case hexadecimal digits.
  std::string Issue();
  bool Valid(const std::string& key) const { return issued.contains(key); }
};

}  // namespace standin
