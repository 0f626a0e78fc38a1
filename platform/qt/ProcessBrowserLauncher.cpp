#include "platform/qt/ProcessBrowserLauncher.h"

#include "platform/ProgramEnvironment.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// A program found on the PATH, or given with its path; empty when there is none.
std::string FindProgram(const QString& name) {
  if (name.isEmpty()) return {};
  return QStandardPaths::findExecutable(name).toStdString();
}

// What opens a page when no browser is chosen (Qt's own order); empty when nothing does.
std::string DesktopHandler() {
  if (std::string found = FindProgram(QStringLiteral("xdg-open")); !found.empty()) return found;
  for (const char* variable : {"DEFAULT_BROWSER", "BROWSER"}) {
    const QString named = qEnvironmentVariable(variable);
    if (named.isEmpty()) continue;
    if (std::string found = FindProgram(named); !found.empty()) return found;
    break;  // Qt looks only at the first one set
  }
  for (const char* browser : {"google-chrome", "firefox", "opera"}) {
    if (std::string found = FindProgram(QString::fromLatin1(browser)); !found.empty()) return found;
  }
  return {};
}

// Starts program with one argument in a session of its own, /dev/null for its input and
// output; the child's id, or -1. The child gets those three descriptors alone: libcurl makes its
// sockets without close-on-exec, and a browser must not hold the program's connections. The
// descriptors are closed in the child's own copy of the table, so one that another thread opens
// at this moment is closed too or was never copied. It gets the environment the program was
// started with, not the program's own platform choice.
pid_t Spawn(const std::string& program, const std::string& argument) {
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  // Default signal handling and no blocked signal in the child, as after a login.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string programCopy = program, argumentCopy = argument;
  char* arguments[] = {programCopy.data(), argumentCopy.data(), nullptr};
  std::vector<std::string> environment = EnvironmentForChildren();
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, arguments, variables.data());
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// One started child: decides its outcome once, then lives on until it has reaped it. A child
// of the application object, so that it goes with it, call-back and all (the child then runs on).
class ChildWatch : public QObject {
 public:
  ChildWatch(pid_t pid, std::string program, std::chrono::milliseconds runningCountsAsOpened,
             BrowserOutcomeHandler done)
      : QObject(QCoreApplication::instance()), pid_(pid), program_(std::move(program)), done_(std::move(done)) {
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidFd_ >= 0) {
      // Readable once the child has ended.
      auto* ended = new QSocketNotifier(pidFd_, QSocketNotifier::Read, this);
      connect(ended, &QSocketNotifier::activated, this, [this] { Reap(); });
    } else {
      // A kernel without process descriptors: look now and then.
      auto* poll = new QTimer(this);
      connect(poll, &QTimer::timeout, this, [this] { Reap(); });
      poll->start(200);
    }
    running_.setSingleShot(true);
    connect(&running_, &QTimer::timeout, this, [this] { Decide({BrowserOutcome::Kind::Opened, program_, 0}); });
    running_.start(runningCountsAsOpened);
  }
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;
  ~ChildWatch() override {
    if (pidFd_ >= 0) ::close(pidFd_);
  }

 private:
  void Reap() {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) return;
    if (ended == pid_) {
      const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      Decide({exitStatus == 0 ? BrowserOutcome::Kind::Opened : BrowserOutcome::Kind::Failed, program_, exitStatus});
    } else {
      Decide({BrowserOutcome::Kind::Opened, program_, 0});  // reaped by another: it started, its status is lost
    }
    deleteLater();
  }

  void Decide(const BrowserOutcome& outcome) {
    running_.stop();
    BrowserOutcomeHandler done = std::move(done_);
    done_ = nullptr;
    if (done) done(outcome);
  }

  pid_t pid_;
  std::string program_;
  BrowserOutcomeHandler done_;  // empty once decided
  int pidFd_ = -1;
  QTimer running_;
};

}  // namespace

void ProcessBrowserLauncher::Launch(std::string_view url, std::string_view browserPath, BrowserOutcomeHandler done) {
  const auto answer = [&done](BrowserOutcome outcome) {
    if (done) done(outcome);
  };
  std::string program;
  std::string argument(url);
  if (!browserPath.empty()) {
    program = browserPath;
  } else {
    program = DesktopHandler();
    if (program.empty()) return answer({BrowserOutcome::Kind::NoBrowser, {}, 0});
    // As Qt hands it over: percent-encoded.
    argument = QUrl(QString::fromStdString(argument), QUrl::TolerantMode).toEncoded().toStdString();
  }
  const pid_t pid = Spawn(program, argument);
  if (pid < 0) return answer({BrowserOutcome::Kind::NotStarted, program, 0});
  new ChildWatch(pid, std::move(program), runningCountsAsOpened_, std::move(done));  // owned by the application
}

}  // namespace platform
