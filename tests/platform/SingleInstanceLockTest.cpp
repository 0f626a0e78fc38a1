/*
 * Checks the lock that a name and a folder pick out. It has one holder at a time, and its file is
 * readable and writable by its owner alone. It is released when the holder is destroyed or its
 * process is killed. A program the holder spawns does not keep it. A symbolic link planted at its
 * file makes it fail without touching the link's target. Each test gets a fresh folder from the
 * fixture, so no lock carries over between tests.
 */
#include "platform/SingleInstanceLock.h"

#include "tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so posix_spawnp can hand the spawned program this process's own environment.
extern char** environ;

namespace {

using State = platform::SingleInstanceLock::State;
constexpr const char* kName = "Jubo Alert Mutex 5B0E93D1C7A248f6B9D07E3F1A2C4B58";

class SingleInstanceLockTest : public testing::Test {
 protected:
  testing_support::TemporaryFolder folder;
};

TEST_F(SingleInstanceLockTest, OneHolderAtATime) {
  // Held in an optional so the first holder can be destroyed partway through, by reset, to check
  // the release.
  std::optional<platform::SingleInstanceLock> first;
  first.emplace(kName, folder.Path());
  EXPECT_EQ(first->Result(), State::Acquired);
  // A second lock of the same name in the same process is refused, so it does not matter which
  // process asks.
  EXPECT_EQ(platform::SingleInstanceLock(kName, folder.Path()).Result(), State::AlreadyRunning);
  // A different name in the same folder is a lock of its own.
  EXPECT_EQ(platform::SingleInstanceLock("another program", folder.Path()).Result(), State::Acquired);

  struct stat info {};
  ASSERT_EQ(::stat(first->FilePath().c_str(), &info), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  first.reset();
  EXPECT_EQ(platform::SingleInstanceLock(kName, folder.Path()).Result(), State::Acquired);
}

TEST_F(SingleInstanceLockTest, AKilledHolderReleasesTheLock) {
  // The child writes one byte once it has tried the lock, and the parent's read blocks until then.
  // So the check below runs while the child surely holds it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    platform::SingleInstanceLock lock(kName, folder.Path());
    const char state = lock.Result() == State::Acquired ? 'A' : 'x';
    (void)!::write(ready[1], &state, 1);
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(state, 'A');
  EXPECT_EQ(platform::SingleInstanceLock(kName, folder.Path()).Result(), State::AlreadyRunning);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // SIGKILL runs no destructor, so this acquisition shows that the release comes from the holder's
  // process ending.
  EXPECT_EQ(platform::SingleInstanceLock(kName, folder.Path()).Result(), State::Acquired);
}

TEST_F(SingleInstanceLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
  pid_t child = 0;
  {
    platform::SingleInstanceLock lock(kName, folder.Path());
    ASSERT_EQ(lock.Result(), State::Acquired);
    // Writable arrays, because posix_spawnp takes argv as pointers to non-const char.
    char sleep[] = "sleep", seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);  // as a browser would be
  }
  // The holder was destroyed while sleep still runs, so the spawned program inherited nothing that
  // keeps the lock.
  EXPECT_EQ(platform::SingleInstanceLock(kName, folder.Path()).Result(), State::Acquired);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(SingleInstanceLockTest, ALinkPlantedInItsPlaceIsNotFollowed) {
  testing_support::TemporaryFolder other;
  // The file name is learned from a lock in another folder, so nothing is acquired in this one
  // before the link is planted.
  const auto fileName = platform::SingleInstanceLock(kName, other.Path()).FilePath().filename();
  const auto target = folder / "target";
  std::filesystem::create_symlink(target, folder.Path() / fileName);
  EXPECT_EQ(platform::SingleInstanceLock(kName, folder.Path()).Result(), State::Failed);
  // The target still missing shows that the lock did not create a file through the link.
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
