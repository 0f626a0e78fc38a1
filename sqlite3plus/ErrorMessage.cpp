/*
 * Reads SQLite's UTF-16 message for the connection's last failure, measures it up to its
 * terminator and converts it to narrow text. A null message gives empty text.
 */
#include "sqlite3plus/ErrorMessage.h"

#include "sqlite3plus/SqliteString.h"

#include <sqlite3.h>

#include <string>

namespace sqlite3plus {

std::string ErrorMessage(sqlite3* db) {
  const auto* text = static_cast<const char16_t*>(sqlite3_errmsg16(db));
  if (!text) return {};
  return SqliteStringA::fromWide(FromUtf16(text, std::char_traits<char16_t>::length(text)));
}

}  // namespace sqlite3plus
