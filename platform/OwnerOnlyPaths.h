#pragma once
// Folders and files that hold the user's private data (the program folder, the monthly text
// log) are made for the owner alone, whatever the umask. One that exists keeps the mode it has:
// the user may have chosen to share it.
#include <filesystem>

namespace platform {

// Creates the folder with mode 0700 when it is missing (missing parents as the umask makes
// them). True when the folder exists afterwards.
bool CreateOwnerOnlyFolder(const std::filesystem::path& folder);

// Creates the file, empty, with mode 0600 when it is missing. A failure is left to the open
// that follows to report.
void CreateOwnerOnlyFile(const std::filesystem::path& path);

}  // namespace platform
