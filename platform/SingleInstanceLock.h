#pragma once
// One running copy of the program per user: an exclusive flock on a lock file in
// $XDG_RUNTIME_DIR (or the temporary folder). The kernel releases it when the process
// ends, however it ends, so a crashed copy never blocks the next start.
#include <filesystem>
#include <string_view>

namespace platform {

class SingleInstanceLock {
 public:
  enum class State {
    Acquired,        // this process holds the lock
    AlreadyRunning,  // another process holds it
    Failed,          // the lock file could not be used; the caller starts anyway
  };

  // Takes the lock named name in folder (LockFolder() when empty).
  explicit SingleInstanceLock(std::string_view name, std::filesystem::path folder = {});
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  ~SingleInstanceLock();  // releases the lock

  State Result() const noexcept { return state_; }
  const std::filesystem::path& FilePath() const noexcept { return path_; }

  // $XDG_RUNTIME_DIR when it names a folder, else the temporary folder.
  static std::filesystem::path LockFolder();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::Failed;
};

}  // namespace platform
