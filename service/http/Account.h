#pragma once
// The login identity, copied into every command that talks to the service.
#include <string>

namespace jubo {

class CAccount {
 public:
  CAccount(std::string email, std::string password) : email_(std::move(email)), password_(std::move(password)) {}

  const std::string& Email() const noexcept { return email_; }
  const std::string& Password() const noexcept { return password_; }

  bool operator==(const CAccount&) const = default;

 private:
  std::string email_;
  std::string password_;
};

}  // namespace jubo
