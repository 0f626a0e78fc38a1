#pragma once
// The files of a browser's profile, which anything may stand in place of: each is opened
// without blocking (a FIFO never holds the open up), read only when it is a regular file, and
// never read past a bound of its own.
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace jubo {

class RegularFile {
 public:
  // The file, when it is a regular one (a link is followed) that can be opened for reading.
  static std::optional<RegularFile> Open(const std::filesystem::path& path);

  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // As it was when opened: its size, identity and times.
  const struct stat& Status() const noexcept { return status_; }

  // Up to size bytes from where the last read ended; the count read (0 at the end), -1 when the
  // read failed.
  long Read(char* data, std::size_t size);

 private:
  RegularFile(int descriptor, const struct stat& status) : descriptor_(descriptor), status_(status) {}

  int descriptor_ = -1;
  struct stat status_ {};
};

// The whole content of a regular file of at most bound bytes; none for anything else, or when it
// holds more.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t bound);

// Copies a regular file of at most bound bytes to a new file (mode 0600); false for anything
// else, or when it holds more, with nothing left at to.
bool CopyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t bound);

// Whether two statuses are of the same file, of the same size, last written at the same time.
bool SameFileAndWrite(const struct stat& one, const struct stat& other);

// Whether a regular file holds exactly the bytes of another.
bool SameContent(const std::filesystem::path& first, const std::filesystem::path& second);

}  // namespace jubo
