#include "windows/DiaryBackup.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace windows {
namespace {

constexpr int kNumbersPerDay = 1000;

// "YYYYMMDDnnnn.xml"
bool IsBackupName(std::string_view name) {
  constexpr std::string_view kExtension = ".xml";
  constexpr std::size_t kDigits = 12;
  return name.size() == kDigits + kExtension.size() && name.ends_with(kExtension) &&
         std::all_of(name.begin(), name.begin() + kDigits, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path DiaryBackupFolder(const std::filesystem::path& programFolder) {
  return programFolder / "jadiary";
}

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
    // Written beside under a temporary name and linked in whole: a kill leaves no backup or a
    // whole one, and a temporary file left by one never holds a number. A number that is
    // taken, even at this moment by another writer, is passed.
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) continue;
    try {
      if (platform::CreateFileAtomically(path, content, 0600)) return path;
    } catch (const std::system_error&) {
      return {};
    }
  }
  return {};
}

void RemoveLeftDiaryBackupTemporaries(const std::filesystem::path& folder) noexcept {
  platform::RemoveLeftTemporaryFilesIn(folder, IsBackupName);
}

}  // namespace windows
