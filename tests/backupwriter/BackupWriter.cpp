// Writes diary backups one after another into the program folder's "jadiary", as the diary
// editor does when an entry is posted, for the kill test to kill it inside a write.
// Arguments: the number of backups and the size of each one's body in bytes. The day is
// kBackupDay of BackupWriter.h, the title and the body as BackupWriterEntry makes them.
#include "state/ProgramFolder.h"
#include "tests/backupwriter/BackupWriter.h"
#include "windows/DiaryBackup.h"

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int count = std::atoi(argv[1]);
  const BackupWriterEntry entry(std::strtoul(argv[2], nullptr, 10));
  for (int backup = 0; backup < count; ++backup) {
    if (windows::WriteDiaryBackup(jubo::ProgramFolder() / "jadiary", kBackupDay.year, kBackupDay.month,
                                  kBackupDay.day, entry.title, entry.body)
            .empty()) {
      return 1;
    }
  }
  return 0;
}
