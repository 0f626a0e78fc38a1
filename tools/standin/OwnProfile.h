#pragma once
// What the account's own profile page shows besides the nickname: a model part. Texts are
// UTF-8; the job and the hobbies are written as the service names them.
#include <string>
#include <vector>

namespace standin {

struct OwnProfile {
  std::string address;
  std::vector<std::string> hobbies;
  std::string job;
  std::string introduction;  // lines separated by "\n"
};

}  // namespace standin
