#pragma once
// The failures of the service that commands report with their own result codes.
// Transport, request and conversion failures are thrown as `const char*` texts (UTF-8).
#include <exception>
#include <string>

namespace jubo {

inline constexpr const char* kLoginFailedMessage = "ログインに失敗しました。アカウントを確認してください。";

class CLoginException : public std::exception {
 public:
  explicit CLoginException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class CInternalServerErrorException : public std::exception {
 public:
  const char* what() const noexcept override { return "500 Internal Server Error"; }
};

// A POST that may have reached the service went unanswered. Not a text, so the attempt loop
// reports it at once instead of sending it again: a message or diary entry would go twice.
class CUnconfirmedPostException : public std::exception {
 public:
  const char* what() const noexcept override { return "HTTPからの読み込みに失敗しました"; }
};

}  // namespace jubo
