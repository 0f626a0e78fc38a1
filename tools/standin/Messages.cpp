/*
 * Issues message ids and looks up inbox messages by id.
 */
#include "tools/standin/Messages.h"

#include <cstdio>

namespace standin {

std::string Messages::NewId() {
  char id[32];
  // Every call increments idsIssued; the first id is the base plus 0x9e37, printed as 16
  // zero-padded hex digits.
  std::snprintf(id, sizeof id, "%016llx",
                0x3c9e5a0000000000ULL + static_cast<unsigned long long>(++idsIssued) * 0x9e37);
  return id;
}

InboxMessage* Messages::Find(const std::string& id) {
  for (InboxMessage& message : inbox) {
    if (message.id == id) return &message;
  }
  return nullptr;
}

}  // namespace standin
