#pragma once
// One running copy of the program per data folder: an exclusive flock on a lock file in the
// folder that holds the data it guards (the settings file and the database), so that every
// copy started on those files finds it, whatever its environment. The kernel releases it
// when the process ends, however it ends, so a crashed copy never blocks the next start.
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

  // Takes the lock named name in folder.
  SingleInstanceLock(std::string_view name, const std::filesystem::path& folder);
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  ~SingleInstanceLock();  // releases the lock

  State Result() const noexcept { return state_; }
  const std::filesystem::path& FilePath() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::Failed;
};

}  // namespace platform
