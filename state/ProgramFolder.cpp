/*
 * Locates the program's files: the folder named by JUBO_ALERT_HOME, or the running executable's
 * folder, with the settings and database file names built inside it.
 */
#include "state/ProgramFolder.h"

#include "platform/OwnerOnlyPaths.h"

#include <QString>

#include <cstdlib>
#include <system_error>

namespace jubo {
namespace {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  // If the link cannot be read, the bare name is used. Its parent is empty, so the settings file
  // becomes "JuboAlert.ini", relative to the working directory.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("JuboAlert") : path;
}

}  // namespace

std::filesystem::path ProgramFolder() {
  const char* home = std::getenv("JUBO_ALERT_HOME");
  if (home && *home) {
    std::filesystem::path folder(home);
    platform::CreateOwnerOnlyFolder(folder);
    return folder;
  }
  return ExecutablePath().parent_path();
}

std::string ProgramName() { return ExecutablePath().stem().string(); }

std::filesystem::path SettingsFilePath() { return ProgramFolder() / (ProgramName() + ".ini"); }

std::filesystem::path DatabaseFilePath() { return ProgramFolder() / "juboalert.db"; }

std::wstring PathToWide(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  // On this platform native() is the raw byte string, decoded here as UTF-8.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdWString();
}

}  // namespace jubo
