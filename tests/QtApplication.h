#pragma once
// The QApplication a widget test needs (offscreen, as the test environment sets it).
#include <QApplication>

namespace testing_support {

class QtApplication {
 public:
  QtApplication() : app_(argc_, argv_) {}

 private:
  int argc_ = 1;
  char name_[6] = "tests";
  char* argv_[2] = {name_, nullptr};
  QApplication app_;
};

}  // namespace testing_support
