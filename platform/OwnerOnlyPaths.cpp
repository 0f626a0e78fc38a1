#include "platform/OwnerOnlyPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace platform {

bool CreateOwnerOnlyFolder(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder.has_filename() ? folder : folder.parent_path();  // "a/b/" is "a/b"
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // The umask can only take bits away from 0700; setting the mode again gives back any owner
  // bit it took.
  if (::mkdir(path.c_str(), 0700) == 0) ::chmod(path.c_str(), 0700);
  return std::filesystem::is_directory(path, error);
}

void CreateOwnerOnlyFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;  // there already, or the open that follows reports it
  ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace platform
