#pragma once
// Where a path finally leads: a file chosen through a symbolic link is the file the link
// names, and a file replaced by rename must be replaced there, not in the link's place.
#include <filesystem>

namespace platform {

// The path with its symbolic links followed, link after link, to the first name that is no
// link. That name need not exist: a dangling link names the file to create. A relative link
// is taken from the link's own folder. Throws std::system_error for a chain of links without
// end and for a link that cannot be read.
std::filesystem::path FinalLinkTarget(const std::filesystem::path& path);

}  // namespace platform
