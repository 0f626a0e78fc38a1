#include "tools/standin/Model.h"

namespace standin {

std::string Model::OpenSession() {
  const std::string session = "s" + std::to_string(userId) + "x" + std::to_string(++sessionsOpened_);
  sessions.insert(session);
  return session;
}

std::string Model::Stamp() const { return "t" + std::to_string(sessionsOpened_); }

}  // namespace standin
