#pragma once
// The command line a test's application object is made with: a name, then Qt's own arguments
// that JUBO_TEST_QT_ARGUMENTS gives, split at spaces (as "-display :5"), for a test that another
// starts on a display of its own named there and not by DISPLAY.
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline constexpr const char* kQtArgumentsVariable = "JUBO_TEST_QT_ARGUMENTS";

class ApplicationArguments {
 public:
  explicit ApplicationArguments(std::string name) : words_{std::move(name)} {
    std::istringstream given(std::getenv(kQtArgumentsVariable) ? std::getenv(kQtArgumentsVariable) : "");
    for (std::string word; given >> word;) words_.push_back(word);
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(words_.size());
  }
  ApplicationArguments(const ApplicationArguments&) = delete;
  ApplicationArguments& operator=(const ApplicationArguments&) = delete;

  // As QApplication takes them: it keeps both, and takes out the arguments it used.
  int& Count() { return count_; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

}  // namespace testing_support
