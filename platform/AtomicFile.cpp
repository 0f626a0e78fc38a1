#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

[[noreturn]] void Fail(int error, const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// ".<name>" of the target: its temporary files are this and the suffix.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + std::string.
  std::string hidden = ".";
  hidden += target.filename().string();
  return hidden;
}

// The target's name when name is one of its temporary files' (".<target>.XXXXXX", the X's
// replaced by mkostemp with letters and digits), else empty.
std::string_view TargetOfTemporaryName(std::string_view name) {
  if (name.size() <= 1 + kTemporarySuffix.size() || name.front() != '.') return {};
  const std::string_view target = name.substr(1, name.size() - 1 - kTemporarySuffix.size());
  std::string_view suffix = name.substr(1 + target.size());
  if (suffix.front() != '.') return {};
  suffix.remove_prefix(1);
  for (const char c : suffix) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
  }
  return target;
}

// A temporary file that the program leaves for a file it cleans up after (the settings, the
// diary backups) is a regular file of the process's user, made with mode 0600 by mkostemp
// and never given more bits.
bool IsLeftByAWriterHere(const struct stat& info) {
  constexpr mode_t kTemporaryMode = 0600;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777 & ~kTemporaryMode) == 0;
}

// Removes the temporary file unless the rename has taken it.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    std::string hidden = TemporaryPrefix(target);
    hidden += kTemporarySuffix;
    name_ = (target.parent_path() / hidden).string();
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(errno, "cannot create a temporary file for", target);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(name_.c_str());
  }

  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }
  void Renamed() { renamed_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool renamed_ = false;
};

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; the folder entry reaches the disk in time
  ::fsync(fd);
  ::close(fd);
}

// Writes all of content to the open descriptor, going on after an interrupted or short
// write; false (with errno set) when a write fails.
bool WriteAllToDescriptor(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The content written whole to the temporary file, on the disk and closed.
void WriteTemporary(TemporaryFile& temporary, const std::filesystem::path& path, std::string_view content,
                    mode_t mode) {
  if (::fchmod(temporary.Fd(), mode) != 0) Fail(errno, "cannot set the mode of", path);
  if (!WriteAllToDescriptor(temporary.Fd(), content)) Fail(errno, "cannot write", path);
  if (::fsync(temporary.Fd()) != 0) Fail(errno, "cannot write", path);
  if (temporary.Close() != 0) Fail(errno, "cannot write", path);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode) {
  TemporaryFile temporary(path);
  WriteTemporary(temporary, path, content, mode);
  if (::rename(temporary.Name().c_str(), path.c_str()) != 0) Fail(errno, "cannot replace", path);
  temporary.Renamed();
  SyncFolder(path.parent_path());
}

bool CreateFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode) {
  TemporaryFile temporary(path);
  WriteTemporary(temporary, path, content, mode);
  // A link, unlike a rename, never replaces what is there; the temporary name goes with the
  // temporary file's destructor.
  if (::link(temporary.Name().c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) return false;
    Fail(errno, "cannot create", path);
  }
  SyncFolder(path.parent_path());
  return true;
}

void RemoveLeftTemporaryFiles(const std::filesystem::path& path) noexcept {
  try {
    const std::string name = path.filename().string();
    RemoveLeftTemporaryFilesIn(path.parent_path(), [&](std::string_view target) { return target == name; });
  } catch (...) {
    // A name that cannot be built: nothing to remove.
  }
}

void RemoveLeftTemporaryFilesIn(const std::filesystem::path& folder,
                                const std::function<bool(std::string_view)>& isTarget) noexcept {
  try {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::filesystem::path& file = entry->path();
      const std::string name = file.filename().native();
      const std::string_view target = TargetOfTemporaryName(name);
      if (target.empty() || !isTarget(target)) continue;
      // The entry's own type (lstat): a link is never followed, and is not ours. Neither is a
      // file of another user or with more mode bits than a writer here gives its temporary.
      struct stat info {};
      if (::lstat(file.c_str(), &info) == 0 && IsLeftByAWriterHere(info)) ::unlink(file.c_str());
    }
  } catch (...) {
    // A folder that cannot be read: nothing to remove.
  }
}

}  // namespace platform
