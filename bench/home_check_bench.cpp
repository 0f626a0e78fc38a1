// CPU time of one home-page check in the running program's own code path: the check timer's
// tick queues the read, the worker fetches the home page (about 60 KiB, EUC-JP) from the
// stand-in over loopback on the connection and with the cookies of the previous check (the
// session reused), parses it, and
// the main thread's result handler filters it twice, summarises it and composes the alert
// (popup, tray icon and hint), then arms the timers again.
//
// The stand-in runs in a process of its own, so the process CPU time measured here is the
// program's alone (main thread, worker and Qt's threads). Goal: at most 0.63 ms per check.
#include "app/AlertUnit.h"
#include "app/AlertWindow.h"
#include "app/Program.h"
#include "platform/RecordingUiServices.h"
#include "platform/qt/Application.h"
#include "service/commands/CommandMessages.h"
#include "service/http/ServiceEnvironment.h"
#include "service/http/Session.h"
#include "state/PasswordCipher.h"
#include "state/ProgramFolder.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/PageRegistry.h"
#include "tools/standin/Profile.h"
#include "tools/standin/Site.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kEmail = "bench@example.com";
constexpr const char* kPassword = "bench-password";
constexpr std::size_t kSideMarkupBytes = 62 * 1024;  // UTF-8; the page is about 60 KiB in EUC-JP

// Friends and communities around the page's blocks, as the service's home page carries them.
std::string SideMarkup() {
  std::string html;
  for (int n = 0; html.size() < kSideMarkupBytes; ++n) {
    const std::string id = std::to_string(100000 + n);
    html += "<td><a href=\"show_friend.pl?id=" + id + "\"><img src=\"http://img.jubo.example/photo/member/" + id +
            "_s.jpg\" alt=\"\" width=\"76\" height=\"76\" /></a><br />ともだち" + id + "(" + std::to_string(n % 300) +
            ")</td>\n<li><a href=\"view_community.pl?id=" + id + "\">㈱ジュボ研究会～その①～" + id +
            "</a></li>\n<p class=\"ad\">夏の新作が勢揃い！ <a href=\"http://ad.jubo.example/click?id=" + id +
            "\">詳しくはこちら</a></p>\n";
  }
  return html;
}

// The stand-in with the demo account in a child process, which ends with this one however it
// ends; its port, or 0.
std::uint16_t StartSiteProcess(pid_t& child) {
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  const pid_t parent = ::getpid();
  child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(0);  // it ended before the line above
    ::close(fds[0]);
    standin::Site site;
    site.WithModel([](standin::Model& model) {
      model.email = kEmail;
      model.password = kPassword;
      standin::SeedDemoAccount(model);
      model.Part<standin::Profile>() = standin::Profile{true, 0, 0};  // no friend or community read
    });
    // Half of the markup before the profile block, half between the counters and the
    // updates, where the reader looks for the sections of new items line by line.
    const std::string side = SideMarkup();
    const std::string half = side.substr(0, side.rfind("<td>", side.size() / 2));
    const std::string rest = side.substr(half.size());
    site.AddPage("/home.pl", [half, rest](standin::Model& model, const standin::Request& request) {
      standin::Reply reply = standin::FindRegisteredPage("/home.pl")->handler(model, request);
      const std::size_t updates = reply.text.find("<!--[myjuboUpdate]-->");
      if (updates != std::string::npos) reply.text.insert(updates, rest);
      const std::size_t body = reply.text.find("<div id=\"bodyArea\">");
      reply.text.insert(body == std::string::npos ? 0 : body, half);
      return reply;
    });
    const std::uint16_t port = site.Start();
    if (::write(fds[1], &port, sizeof port) != sizeof port) ::_exit(1);
    pause();  // until the benchmark ends it
    ::_exit(0);
  }
  ::close(fds[1]);
  std::uint16_t port = 0;
  if (::read(fds[0], &port, sizeof port) != sizeof port) port = 0;
  ::close(fds[0]);
  return port;
}

class ProgramUnderTest {
 public:
  explicit ProgramUnderTest(std::uint16_t port) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("jubo-home-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    home_ = home;
    ::setenv("JUBO_ALERT_HOME", home.c_str(), 1);
    std::ofstream(jubo::SettingsFilePath()) << "[Account]\nEmail=" << kEmail << "\nNumber=" << EncryptPassword(kPassword)
                                          << "\n[Config]\nEnableOpenInstantJuboWithRun=0\nEnableLoggingFootprint=0\n"
                                             "EnablePopupReceiveMessage=0\n";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("JUBO_SERVICE_HOST", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    jubo::StartServiceClient();
    application_ = std::make_unique<platform::TApplication>(argc_, argv_);
    installed_ = std::make_unique<platform::ScopedUiServices>(ui_);
    program_ = std::make_unique<JuboAlertProgram>();
    Form_Alert->CheckTimer().SetEnabled(false);
    Form_Alert->FootprintLogTimer().SetEnabled(false);
    Form_Alert->SetDispatchWatcher([this](std::uint32_t message, int resultCode, TForm_Alert::MessageHandler) {
      if (message == jubo::kWmReadCommand) {
        ++checks_;
        lastCode_ = resultCode;
      }
      return true;
    });
  }
  ~ProgramUnderTest() {
    program_.reset();
    installed_.reset();
    application_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  // One tick of the check timer, then the event loop until its result has been handled.
  bool Check() {
    const int before = checks_;
    Form_Alert->Timer_CheckTimer();
    while (checks_ == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return lastCode_ == 0;
  }

  // Lets the reads a first check starts (the own profile) end before anything is measured.
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      ::usleep(10000);
    }
  }

 private:
  int argc_ = 1;
  char name_[18] = "home_check_bench";
  char* argv_[2] = {name_, nullptr};
  std::filesystem::path home_;
  std::unique_ptr<platform::TApplication> application_;
  platform::RecordingUiServices ui_;
  std::unique_ptr<platform::ScopedUiServices> installed_;
  std::unique_ptr<JuboAlertProgram> program_;
  int checks_ = 0;
  int lastCode_ = -1;
};

ProgramUnderTest* program = nullptr;
double pageBytes = 0;

// CPU nanoseconds each thread of this process has run so far, by thread name.
std::map<std::string, double> ThreadCpu() {
  std::map<std::string, double> byName;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::ifstream schedstat(task.path() / "schedstat");
    std::string name;
    double ns = 0;
    if (std::getline(comm, name) && (schedstat >> ns)) byName[name] += ns;
  }
  return byName;
}

void BM_HomeCheck(benchmark::State& state) {
  const std::map<std::string, double> before = ThreadCpu();
  for (auto _ : state) {
    if (!program->Check()) {
      state.SkipWithError("the home-page read failed");
      break;
    }
  }
  // Where the time goes: the main thread (result handler, alert, event loop), the worker
  // (transfer, parse) and the rest (Qt's threads).
  double main = 0, worker = 0, other = 0;
  for (const auto& [name, ns] : ThreadCpu()) {
    const auto was = before.find(name);
    const double spent = ns - (was == before.end() ? 0 : was->second);
    (name == "HttpReadThread" ? worker : name == "home_check_benc" ? main : other) += spent;
  }
  const double checks = static_cast<double>(state.iterations());
  state.counters["main_ms"] = main / checks / 1e6;
  state.counters["worker_ms"] = worker / checks / 1e6;
  state.counters["other_ms"] = other / checks / 1e6;
  state.counters["alert_shown"] = Form_AlertWindow->isVisible() ? 1 : 0;
  state.counters["page_bytes"] = pageBytes;
}
BENCHMARK(BM_HomeCheck)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The options first: --help and a wrong option end the program here, before the stand-in's
  // process is started.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pid_t site = -1;
  const std::uint16_t port = StartSiteProcess(site);  // before any thread of this process
  if (port == 0) {
    std::fprintf(stderr, "home_check_bench: the stand-in did not start\n");
    return 1;
  }
  int status = 0;
  {
    ProgramUnderTest underTest(port);
    program = &underTest;
    underTest.Check();  // logs in; starts the own profile's read
    underTest.Settle();
    pageBytes = static_cast<double>(jubo::CSession::ReadPage(jubo::CAccount(kEmail, kPassword), "/home.pl")->GetLength());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
  }
  ::kill(site, SIGTERM);
  ::waitpid(site, &status, 0);
  return 0;
}
