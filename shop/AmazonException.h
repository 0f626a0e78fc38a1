#pragma once
// The web service's answer that nothing matched. Every other failure of the shop client is
// thrown as a plain text.
#include <exception>
#include <string>

class CAmazonException : public std::exception {
 public:
  explicit CAmazonException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};
