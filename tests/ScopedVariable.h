#pragma once
// Sets (or, with null, removes) an environment variable for the length of a scope. Main thread
// only, before or after the threads of a test run: setenv races every getenv.
#include <cstdlib>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ScopedVariable {
 public:
  ScopedVariable(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
    if (value) ::setenv(name_.c_str(), value, 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    if (saved_) ::setenv(name_.c_str(), saved_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Variables to set, or (without a value) to remove.
using Variables = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Several variables of different names at once, each set or removed.
class ScopedVariables {
 public:
  explicit ScopedVariables(const Variables& variables) {
    for (const auto& [name, value] : variables) scoped_.emplace_back(name, value ? value->c_str() : nullptr);
  }

 private:
  std::list<ScopedVariable> scoped_;  // neither copied nor moved
};

}  // namespace testing_support
