#pragma once
// SQLite's message for the last failure on a connection, as narrow text.
#include <string>

struct sqlite3;

namespace sqlite3plus {

std::string ErrorMessage(sqlite3* db);

}  // namespace sqlite3plus
