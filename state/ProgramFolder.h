#pragma once
// Where the program keeps its files: the settings file, the database, jalogs/ and jadiary/.
// Main thread only: the environment is read on every call (tests point it elsewhere).
#include <filesystem>
#include <string>

namespace jubo {

// $JUBO_ALERT_HOME when it is set and not empty (created, mode 0700, when missing), else the
// folder of the running executable.
std::filesystem::path ProgramFolder();

// The executable's file name without its extension ("JuboAlert").
std::string ProgramName();

// ProgramFolder() / (ProgramName() + ".ini").
std::filesystem::path SettingsFilePath();

// ProgramFolder() / "juboalert.db".
std::filesystem::path DatabaseFilePath();

// A path as the wide text the database layer takes (the file names are UTF-8).
std::wstring PathToWide(const std::filesystem::path& path);

}  // namespace jubo
