// The ThreadSanitizer build's check on scripts/tsan.supp: Qt is not built for ThreadSanitizer,
// so the file leaves Qt's own hand-overs out, and it must leave out nothing more. Each race
// below has our code on both sides; each runs in a child process under the file and must still
// be reported. The control, ordered by the message sink, must not be.
#include "platform/OwnedThread.h"
#include "platform/qt/MessageReceiver.h"
#include "platform/qt/QtMessageSink.h"
#include "tests/FileText.h"
#include "tests/HelperProcess.h"
#include "tests/TemporaryFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kCaseVariable = "JUBO_RACE_CASE";
constexpr int kReportedExitCode = 66;

int argc = 1;
char name[] = "raceprobe";
char* argv[] = {name, nullptr};

void RunLoopFor(int ms) {
  QTimer::singleShot(ms, qApp, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
}

int counter = 0;  // no lock anywhere: each case makes its own race on it
char buffer[64];
std::atomic<QEvent*> handedEvent{nullptr};

// Our worker posts through our sink and writes the counter after the post; the handler reads
// it on the main thread. With the write before the post, the sink's hand-over orders the two.
void WorkerAndHandler(bool writeBeforePost) {
  QCoreApplication app(argc, argv);
  platform::QtMessageSink sink;
  int seen = -1;
  platform::MessageReceiver receiver(sink, [&](std::uint32_t, platform::WParam, platform::LParam) { seen = counter; });
  auto shared = std::make_shared<platform::OwnedThread::Shared>();
  {
    platform::OwnedThread worker("probe", shared, [&] {
      if (writeBeforePost) counter = 43;
      sink.Post(receiver.Handle(), platform::kWmApp + 1, 0, 0);
      if (!writeBeforePost) counter = 42;
    });
    RunLoopFor(300);
  }
  if (writeBeforePost) {
    EXPECT_EQ(seen, 43);
  }
}

struct RaceCase {
  const char* name;
  std::function<void()> run;
  bool race;
};

void PrintTo(const RaceCase& raceCase, std::ostream* os) { *os << raceCase.name; }

const std::vector<RaceCase>& Cases() {
  static const std::vector<RaceCase> cases = {
      {"WorkerWritesAfterItsPost", [] { WorkerAndHandler(false); }, true},
      // Our lambda on a Qt thread pool writes after queueing a slot that reads on the main thread.
      {"PoolWritesAfterQueueingASlot",
       [] {
         QCoreApplication app(argc, argv);
         QThreadPool pool;
         pool.start([] {
           QMetaObject::invokeMethod(qApp, [] { volatile int read = counter; (void)read; }, Qt::QueuedConnection);
           std::this_thread::sleep_for(std::chrono::milliseconds(50));
           counter = 7;
         });
         RunLoopFor(300);
         pool.waitForDone();
       },
       true},
      // Our thread writes a buffer that the main thread copies with a Qt call (its memcpy is
      // made inside Qt Core).
      {"ThreadWritesWhatQtCopies",
       [] {
         QCoreApplication app(argc, argv);
         std::atomic<bool> go{false};
         std::thread writer([&] {
           while (!go.load(std::memory_order_relaxed)) std::this_thread::yield();
           for (int i = 0; i < 2000; ++i) buffer[i % 64] = char(i);
         });
         QTimer::singleShot(0, qApp, [&] {
           go.store(true, std::memory_order_relaxed);
           for (int i = 0; i < 2000; ++i) {
             QByteArray copy(buffer, sizeof buffer);
             (void)copy;
           }
         });
         RunLoopFor(300);
         writer.join();
       },
       true},
      // Our thread makes an event and hands it over without synchronisation; the main thread
      // reads its type.
      {"EventHandedOverUnsynchronised",
       [] {
         QCoreApplication app(argc, argv);
         std::thread maker([] { handedEvent.store(new QEvent(QEvent::User), std::memory_order_relaxed); });
         QEvent* event = nullptr;
         while (!(event = handedEvent.load(std::memory_order_relaxed))) std::this_thread::yield();
         volatile int type = event->type();
         (void)type;
         maker.join();
         delete event;
       },
       true},
      {"WorkerWritesBeforeItsPost", [] { WorkerAndHandler(true); }, false},
  };
  return cases;
}

const RaceCase* FindCase(const std::string& wanted) {
  for (const RaceCase& raceCase : Cases()) {
    if (wanted == raceCase.name) return &raceCase;
  }
  return nullptr;
}

TEST(RaceProbeChild, RunsTheCase) {
  const char* wanted = std::getenv(kCaseVariable);
  if (!wanted) GTEST_SKIP() << "started by RaceProbe";
  const RaceCase* raceCase = FindCase(wanted);
  ASSERT_NE(raceCase, nullptr) << wanted;
  raceCase->run();
}

// This program again, on the one case, under the suppression file alone; its exit status,
// and its output in the file.
int RunChild(const RaceCase& raceCase, const std::filesystem::path& outputFile) {
  testing_support::HelperProcess child(
      testing_support::HelperProcess::ThisTestProgram("RaceProbeChild.*"),
      {.set = {{"TSAN_OPTIONS", "halt_on_error=1:exitcode=" + std::to_string(kReportedExitCode) +
                                    ":suppressions=" JUBO_TSAN_SUPPRESSIONS},
               {kCaseVariable, raceCase.name}},
       .output = outputFile});
  return child.Wait(std::chrono::seconds(100));
}

class RaceProbe : public testing::TestWithParam<RaceCase> {};

TEST_P(RaceProbe, IsReportedUnderTheSuppressionsExactlyWhenItRaces) {
  testing_support::TemporaryFolder folder;
  const auto errorFile = folder / "stderr.txt";
  const int status = RunChild(GetParam(), errorFile);
  const std::string errors = testing_support::FileText(errorFile);
  const bool reported = errors.find("WARNING: ThreadSanitizer: data race") != std::string::npos;
  EXPECT_EQ(reported, GetParam().race) << errors;
  EXPECT_EQ(status, GetParam().race ? kReportedExitCode : 0) << errors;
}

INSTANTIATE_TEST_SUITE_P(Races, RaceProbe, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
