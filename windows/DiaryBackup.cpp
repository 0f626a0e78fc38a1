#include "windows/DiaryBackup.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace windows {
namespace {

constexpr int kNumbersPerDay = 1000;

}  // namespace

std::string DiaryBackupContent(int year, int month, int day, const std::string& title, const std::string& body) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  std::string content = "<?xml version=\"1.0\" encoding=\"SJIS\"?>\n<diary>\n<day date=\"";
  content += date;
  content += "\" title=\"";
  content += title;
  content += "\">\n<body>\n";
  content += body;
  content += "\n</body>\n</day>\n</diary>";
  return content;
}

std::filesystem::path WriteDiaryBackup(const std::filesystem::path& folder, int year, int month, int day,
                                       const std::string& title, const std::string& body) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return {};
  const std::string content = DiaryBackupContent(year, month, day, title, body);
  for (int number = 0; number < kNumbersPerDay; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d%04d.xml", year, month, day, number);
    const std::filesystem::path path = folder / name;
    // Created new: a number that is taken, even at this moment by another writer, is passed.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    const bool written = platform::WriteAllToDescriptor(descriptor, content) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (written && closed) return path;
    std::filesystem::remove(path, error);
    return {};
  }
  return {};
}

}  // namespace windows
