#include "platform/LinkTarget.h"

#include <cerrno>
#include <system_error>

namespace platform {
namespace {

// As many links as the kernel follows in one path (MAXSYMLINKS).
constexpr int kMaxLinks = 40;

}  // namespace

std::filesystem::path FinalLinkTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int links = 0;; ++links) {
    std::error_code error;
    // Whatever is no link (a file, a missing name, a name beyond a plain file) is the end;
    // the write that follows reports what is wrong with it.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) return current;
    if (links == kMaxLinks) {
      throw std::system_error(ELOOP, std::generic_category(), "too many links at " + path.string());
    }
    const std::filesystem::path target = std::filesystem::read_symlink(current);
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
}

}  // namespace platform
