#include "platform/PrivateTemporaryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kSuffix = "-XXXXXX";
// A clean-up of another run may take a new folder's name before this run has locked it.
constexpr int kAttempts = 5;

// Whether name is a private folder's name of prefix ("<prefix>-" and six letters or digits,
// as mkdtemp makes them).
bool IsPrivateFolderName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kSuffix.size() || !name.starts_with(prefix) || name[prefix.size()] != '-') {
    return false;
  }
  for (const char c : name.substr(prefix.size() + 1)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// An open descriptor, closed when it goes (a lock on it goes with it).
class Descriptor {
 public:
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const noexcept { return fd_; }
  int Release() noexcept { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The temporary folder: TMPDIR, else /tmp.
std::filesystem::path TemporaryFolderPath() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

bool SameEntry(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The names in the open folder, none on failure.
std::vector<std::string> Names(int folder) {
  std::vector<std::string> names;
  const int reading = ::dup(folder);
  if (reading < 0) return names;
  DIR* entries = ::fdopendir(reading);
  if (!entries) {
    ::close(reading);
    return names;
  }
  ::rewinddir(entries);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(entries);
  return names;
}

// Removes the folder (open and locked as folder, named name in parent) when it holds regular
// files alone; anything else in it keeps it whole.
void RemoveWhole(int folder, int parent, const std::string& name) {
  const std::vector<std::string> files = Names(folder);
  for (const std::string& file : files) {
    struct stat status {};
    if (::fstatat(folder, file.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) return;
  }
  for (const std::string& file : files) ::unlinkat(folder, file.c_str(), 0);
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder(std::string_view prefix) {
  const std::filesystem::path parent = TemporaryFolderPath();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = (parent / (std::string(prefix) + std::string(kSuffix))).string();
    if (!::mkdtemp(path.data())) return;
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) {
      ::rmdir(path.c_str());
      continue;
    }
    // Locked, and still the folder under that name: no clean-up removes it from now on. Else a
    // clean-up took it, and removes it.
    struct stat opened {}, named {};
    if (::flock(folder.Get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(folder.Get(), &opened) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && SameEntry(opened, named)) {
      path_ = path;
      descriptor_ = folder.Release();
      return;
    }
  }
}

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
  if (descriptor_ < 0) return;
  const Descriptor folder(descriptor_);
  const Descriptor parent(::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.Get() >= 0) RemoveWhole(folder.Get(), parent.Get(), path_.filename().string());
}

void RemoveLeftPrivateFolders(std::string_view prefix) noexcept {
  try {
    const Descriptor parent(::open(TemporaryFolderPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.Get() < 0) return;
    for (const std::string& name : Names(parent.Get())) {
      if (!IsPrivateFolderName(name, prefix)) continue;
      // The entry itself: a link is not followed (the open fails), nor is anything else opened.
      const Descriptor folder(::openat(parent.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      struct stat status {};
      if (folder.Get() >= 0 && ::fstat(folder.Get(), &status) == 0 && status.st_uid == ::geteuid() &&
          (status.st_mode & 07777 & ~0700) == 0 && ::flock(folder.Get(), LOCK_EX | LOCK_NB) == 0) {
        RemoveWhole(folder.Get(), parent.Get(), name);
      }
    }
  } catch (...) {
    // No memory for the names: nothing is removed.
  }
}

}  // namespace platform
