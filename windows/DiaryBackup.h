#pragma once
// The local copy of every posted diary entry: one XML file per entry in the program's
// "jadiary" folder, named "YYYYMMDDnnnn.xml" after the day of posting and the first number
// 0000..0999 of that day without a file. Title and body are written as the bytes given
// (Shift-JIS, as the file's declaration says), without escaping.
#include <filesystem>
#include <string>

namespace windows {

// The "jadiary" folder of the program folder.
std::filesystem::path DiaryBackupFolder(const std::filesystem::path& programFolder);

// The file's content for a post on that day.
std::string DiaryBackupContent(int year, int month, int day, const std::string& title, const std::string& body);

// Creates the folder when missing and writes a new file into it, never over an existing one
// and never in part: the file appears whole or not at all. The path written, or an empty
// path when nothing could be written.
std::filesystem::path WriteDiaryBackup(const std::filesystem::path& folder, int year, int month, int day,
                                       const std::string& title, const std::string& body);

// Removes the hidden temporary files that a writer killed before linking its backup in left
// in the folder (never a backup). Only while no other writer can be at work.
void RemoveLeftDiaryBackupTemporaries(const std::filesystem::path& folder) noexcept;

}  // namespace windows
