#pragma once
// Replacing a file whole: the new content goes to a temporary file beside it, which is
// renamed over the old one, so a crash or a failed write leaves either the old file or
// the new one, never a mix.
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/types.h>

namespace platform {

// The temporary file is ".<name>.XXXXXX" beside path (XXXXXX: six letters or digits).
//
// Writes content to path with the given mode (0600 by default: settings hold the account).
// Throws std::system_error when the file cannot be written; the old file is then untouched.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode = 0600);

// Writes content to a new file at path as WriteFileAtomically does, but never over a file
// that is there: the whole temporary file is linked in under path. False, leaving nothing
// behind, when path exists (also when another writer took it at this moment). Throws
// std::system_error when the file cannot be written.
bool CreateFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode = 0600);

// Removes the temporary files that WriteFileAtomically or CreateFileAtomically left for path
// when its process died before renaming or linking one: the regular files of path's folder
// named as its temporary files are, of the process's own user and with no mode bits beyond
// 0600 (links, other kinds and other users' files are left alone). Only for a caller
// that knows no other process is writing path at the moment. Failures are ignored.
void RemoveLeftTemporaryFiles(const std::filesystem::path& path) noexcept;

// The same for every file of the folder whose name isTarget accepts.
void RemoveLeftTemporaryFilesIn(const std::filesystem::path& folder,
                                const std::function<bool(std::string_view)>& isTarget) noexcept;

}  // namespace platform
