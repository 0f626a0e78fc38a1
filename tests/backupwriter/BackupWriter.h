#pragma once
// What the backup writer of the kill test writes, for the test to know a whole backup.
#include <cstddef>
#include <string>

struct BackupWriterDay {
  int year;
  int month;
  int day;
};

inline constexpr BackupWriterDay kBackupDay{2026, 12, 14};

struct BackupWriterEntry {
  explicit BackupWriterEntry(std::size_t bodySize) : body(bodySize, 'x') {}
  std::string title = "kill -9";
  std::string body;
};
