#pragma once
// A private folder in the temporary folder for files that hold the user's data for a moment (a
// copy of the browser's cookie database): "<prefix>-XXXXXX" (six letters or digits), mode 0700,
// of the process's own user. While the object lives, the folder is locked (flock on the
// folder), so that the start-up clean-up of another run of the program (on another program
// folder) never removes it under it; the object removes the folder with its files when it goes.
// A folder that a killed run left is removed by the next start's RemoveLeftPrivateFolders. The
// temporary folder is TMPDIR's, else /tmp; both read the environment: main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class PrivateTemporaryFolder {
 public:
  // Makes and locks a new folder; Valid() is false when none could be made.
  explicit PrivateTemporaryFolder(std::string_view prefix);
  PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
  PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;
  ~PrivateTemporaryFolder();  // removes the folder and its files, then lets the lock go

  bool Valid() const noexcept { return descriptor_ >= 0; }
  const std::filesystem::path& Path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;  // the open folder, holding the lock
};

// Removes from the temporary folder the private folders of prefix that runs of this user left:
// folders named as above (a link is never followed), of the process's own user, with no mode
// bits beyond 0700, holding nothing but regular files, and not locked by a live run. Anything
// else is kept. Failures are ignored.
void RemoveLeftPrivateFolders(std::string_view prefix) noexcept;

}  // namespace platform
