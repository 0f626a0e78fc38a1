#include "tools/standin/Model.h"

namespace standin {

std::string Model::OpenSession() {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + std::string.
  std::string session = "s";
  session += std::to_string(userId);
  session += 'x';
  session += std::to_string(++sessionsOpened_);
  sessions.insert(session);
  return session;
}

std::string Model::Stamp() const {
  std::string stamp = "t";
  stamp += std::to_string(sessionsOpened_);
  return stamp;
}

}  // namespace standin
