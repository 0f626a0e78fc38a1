#include "app/FirefoxFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace jubo {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Reads until size bytes are in or the file ends; false when a read failed.
bool ReadFull(RegularFile& file, char* data, std::size_t size, std::size_t& read) {
  read = 0;
  while (read < size) {
    const long count = file.Read(data + read, size - read);
    if (count < 0) return false;
    if (count == 0) break;
    read += static_cast<std::size_t>(count);
  }
  return true;
}

bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<RegularFile> RegularFile::Open(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO returns at once, and the status tells it apart.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return std::nullopt;
  }
  return RegularFile(descriptor, status);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), status_(other.status_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    status_ = other.status_;
  }
  return *this;
}

RegularFile::~RegularFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

long RegularFile::Read(char* data, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, data, size);
    if (count >= 0 || errno != EINTR) return static_cast<long>(count);
  }
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t bound) {
  std::optional<RegularFile> file = RegularFile::Open(path);
  if (!file || static_cast<std::uintmax_t>(file->Status().st_size) > bound) return std::nullopt;
  // The size is a guess: the file may grow while it is read, and one byte past the bound tells.
  std::string content(static_cast<std::size_t>(file->Status().st_size) + 1, '\0');
  std::size_t total = 0;
  for (;;) {
    if (total == content.size()) content.resize(std::min(content.size() * 2, bound + 1));
    std::size_t read = 0;
    if (!ReadFull(*file, content.data() + total, content.size() - total, read)) return std::nullopt;
    total += read;
    if (total > bound) return std::nullopt;
    if (total < content.size()) break;  // the end
  }
  content.resize(total);
  return content;
}

bool CopyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t bound) {
  std::optional<RegularFile> file = RegularFile::Open(from);
  if (!file) return false;
  const int copy = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (copy < 0) return false;
  std::array<char, kPiece> piece;
  std::size_t total = 0;
  bool copied = false;
  for (;;) {
    std::size_t read = 0;
    if (!ReadFull(*file, piece.data(), piece.size(), read) || (total += read) > bound ||
        !WriteAll(copy, piece.data(), read)) {
      break;
    }
    if (read < piece.size()) {
      copied = true;
      break;
    }
  }
  copied = ::close(copy) == 0 && copied;
  if (!copied) ::unlink(to.c_str());
  return copied;
}

bool SameFileAndWrite(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size &&
         one.st_mtim.tv_sec == other.st_mtim.tv_sec && one.st_mtim.tv_nsec == other.st_mtim.tv_nsec;
}

bool SameContent(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::optional<RegularFile> one = RegularFile::Open(first);
  std::optional<RegularFile> other = RegularFile::Open(second);
  if (!one || !other || one->Status().st_size != other->Status().st_size) return false;
  std::array<char, kPiece> a;
  std::array<char, kPiece> b;
  for (;;) {
    std::size_t readA = 0;
    std::size_t readB = 0;
    if (!ReadFull(*one, a.data(), a.size(), readA) || !ReadFull(*other, b.data(), b.size(), readB) ||
        readA != readB || std::memcmp(a.data(), b.data(), readA) != 0) {
      return false;
    }
    if (readA < a.size()) return true;
  }
}

}  // namespace jubo
