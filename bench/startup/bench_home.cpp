// jubo-bench-home: the program folder of the start-up benchmark's second state, the one a user
// lives in: the settings file holds the stand-in's account and otherwise the defaults, except
// that the check cycle is the longest (the next check comes after the measurement) and new
// messages alert in the popup instead of opening message windows.
//   JUBO_STANDIN_PASSWORD=... jubo-bench-home FOLDER EMAIL
// The password is stored enciphered, as the program's settings store writes it.
#include "platform/IniFile.h"
#include "state/StoredAccount.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
  const char* password = std::getenv("JUBO_STANDIN_PASSWORD");
  if (argc != 3 || !password || !*password) {
    std::fprintf(stderr, "usage: JUBO_STANDIN_PASSWORD=... jubo-bench-home FOLDER EMAIL\n");
    return 2;
  }
  try {
    platform::TIniFile ini(std::filesystem::path(argv[1]) / "JuboAlert.ini");
    WriteStoredAccount(ini, argv[2], password);
    ini.WriteInteger("Config", "Cycle", 3600000);
    ini.WriteBool("Config", "EnablePopupReceiveMessage", false);
    ini.UpdateFile();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "jubo-bench-home: %s\n", error.what());
    return 1;
  }
  return 0;
}
