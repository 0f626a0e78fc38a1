#pragma once
// The failure of a POST that may have stored something on the service (a message, a diary
// entry). The attempt loop reports it at once with its own result code: trying again could
// store the same thing twice. A standard exception, so a loop that does not know it still
// reports it at once.
#include <exception>
#include <string>

#include "platform/MessageSink.h"

namespace jubo {

class CPostFailure : public std::exception {
 public:
  CPostFailure(platform::WParam code, std::string text) : code_(code), text_(std::move(text)) {}

  platform::WParam Code() const noexcept { return code_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  platform::WParam code_;
  std::string text_;
};

}  // namespace jubo
