#include "service/commands/HttpReadThread.h"

#include "platform/Event.h"
#include "platform/RecordingMessageSink.h"
#include "platform/Sleeper.h"
#include "service/commands/CommandMessages.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr platform::WindowHandle kOwner = 9;
constexpr auto kBound = 30s;  // only reached when the behaviour is broken

// What the test commands saw; shared with commands that may outlive a test's scope.
struct Journal {
  std::mutex mutex;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::vector<std::string> threadNames;
  int deleted = 0;

  std::vector<int> Ran() {
    std::lock_guard lock(mutex);
    return ran;
  }
  int Deleted() {
    std::lock_guard lock(mutex);
    return deleted;
  }
};

// Records its run, then does what the test gives it to do.
class ProbeCommand : public jubo::CCommand {
 public:
  ProbeCommand(std::shared_ptr<Journal> journal, int id, std::function<void()> body = {})
      : journal_(std::move(journal)), id_(id), body_(std::move(body)) {}
  ~ProbeCommand() override {
    std::lock_guard lock(journal_->mutex);
    ++journal_->deleted;
  }

  void Execute() override {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    {
      std::lock_guard lock(journal_->mutex);
      journal_->ran.push_back(id_);
      journal_->threads.push_back(std::this_thread::get_id());
      journal_->threadNames.emplace_back(name);
    }
    if (body_) body_();
    platform::PostMessage(kOwner, jubo::kWmReadCommand, static_cast<platform::WParam>(id_), 0);
  }

 private:
  std::shared_ptr<Journal> journal_;
  int id_;
  std::function<void()> body_;
};

class HttpReadThreadTest : public testing::Test {
 protected:
  std::unique_ptr<jubo::CCommand> Probe(int id, std::function<void()> body = {}) {
    return std::make_unique<ProbeCommand>(journal, id, std::move(body));
  }
  std::vector<platform::PostedMessage> Terminations() {
    std::vector<platform::PostedMessage> found;
    for (const auto& m : sink.Messages())
      if (m.message == jubo::kWmHttpReadThreadTerminated) found.push_back(m);
    return found;
  }

  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink installed{sink};
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(HttpReadThreadTest, OneWakeRunsAllPushedCommandsInOrderOnTheWorkerAndDeletesThem) {
  THttpReadThread worker(kOwner);
  for (int id = 1; id <= 3; ++id) worker.PushCommand(Probe(id));
  worker.Wake();
  ASSERT_TRUE(sink.WaitForCount(3, kBound));
  worker.Terminate();
  ASSERT_TRUE(worker.Join(kBound));

  EXPECT_EQ(journal->Ran(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(journal->Deleted(), 3);
  for (std::size_t i = 0; i < journal->threads.size(); ++i) {
    EXPECT_NE(journal->threads[i], std::this_thread::get_id());
    EXPECT_EQ(journal->threadNames[i], "HttpReadThread");
  }
  EXPECT_EQ(Terminations(), (std::vector<platform::PostedMessage>{{kOwner, jubo::kWmHttpReadThreadTerminated, 0, 0}}));
  EXPECT_EQ(worker.FatalException(), nullptr);
}

TEST_F(HttpReadThreadTest, CommandPushedWhileAnotherRunsRunsNextWithoutAWake) {
  THttpReadThread worker(kOwner);
  platform::TEvent started, release;
  worker.PushCommand(Probe(1, [&] {
    started.Set();
    release.Wait();
  }));
  worker.Wake();
  ASSERT_TRUE(started.WaitFor(kBound));
  worker.PushCommand(Probe(2));  // no wake
  release.Set();
  ASSERT_TRUE(sink.WaitForCount(2, kBound));
  EXPECT_EQ(journal->Ran(), (std::vector<int>{1, 2}));
}

// The stop request wakes the worker itself: a forgotten wake cannot leave it waiting.
TEST_F(HttpReadThreadTest, StopWhileWaitingEndsTheThread) {
  THttpReadThread worker(kOwner);
  worker.Terminate();
  ASSERT_TRUE(worker.Join(kBound));
  EXPECT_EQ(Terminations().size(), 1u);
}

TEST_F(HttpReadThreadTest, StopDuringAPauseEndsItAndQueuedCommandsNeverRun) {
  THttpReadThread worker(kOwner);
  platform::TEvent pausing;
  worker.PushCommand(Probe(1, [&] {
    pausing.Set();
    platform::Sleep(std::chrono::hours(1));
  }));
  worker.PushCommand(Probe(2));
  worker.PushCommand(Probe(3));
  worker.Wake();
  ASSERT_TRUE(pausing.WaitFor(kBound));

  worker.Terminate();
  ASSERT_TRUE(worker.Join(kBound));
  EXPECT_EQ(journal->Ran(), (std::vector<int>{1}));
  EXPECT_EQ(journal->Deleted(), 3);
}

struct Throw {
  const char* name;
  std::function<void()> body;
};

void PrintTo(const Throw& t, std::ostream* os) { *os << t.name; }

class HttpReadThreadFatal : public HttpReadThreadTest, public testing::WithParamInterface<Throw> {};

TEST_P(HttpReadThreadFatal, ThrowingCommandEndsTheWorkerAndTheOwnerIsTold) {
  THttpReadThread worker(kOwner);
  worker.PushCommand(Probe(1, GetParam().body));
  worker.PushCommand(Probe(2));
  worker.Wake();
  ASSERT_TRUE(worker.Join(kBound));

  EXPECT_EQ(journal->Ran(), (std::vector<int>{1}));
  EXPECT_EQ(journal->Deleted(), 2);
  EXPECT_NE(worker.FatalException(), nullptr);
  EXPECT_EQ(Terminations(), (std::vector<platform::PostedMessage>{{kOwner, jubo::kWmHttpReadThreadTerminated, 1, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HttpReadThreadFatal,
                         testing::Values(Throw{"Standard", [] { throw std::runtime_error("lost"); }},
                                         Throw{"Text", [] { throw "text"; }}, Throw{"Other", [] { throw 1; }}),
                         [](const testing::TestParamInfo<Throw>& info) { return std::string(info.param.name); });

// A join that runs out of time leaves the thread its state: the running command ends
// later and the thread still reports and cleans up without touching freed memory.
TEST(HttpReadThreadDetached, JoinTimeOutLeavesTheThreadItsState) {
  platform::RecordingMessageSink sink;  // replacing it waits for a post in flight
  platform::ScopedMessageSink installed(sink);
  auto journal = std::make_shared<Journal>();
  auto started = std::make_shared<platform::TEvent>();
  auto release = std::make_shared<platform::TEvent>();
  {
    THttpReadThread worker(kOwner);
    worker.PushCommand(std::make_unique<ProbeCommand>(journal, 1, [started, release] {
      started->Set();
      release->Wait();
    }));
    worker.PushCommand(std::make_unique<ProbeCommand>(journal, 2));
    worker.Wake();
    ASSERT_TRUE(started->WaitFor(kBound));
    worker.Terminate();
    EXPECT_FALSE(worker.Join(0ms));
  }
  release->Set();
  ASSERT_TRUE(sink.WaitForCount(2, kBound));  // the command's message and the end
  EXPECT_EQ(sink.Messages().back().message, jubo::kWmHttpReadThreadTerminated);
  EXPECT_EQ(journal->Ran(), (std::vector<int>{1}));
}

// The close of a program whose worker outlives the join: the form's settings are saved and the
// process leaves before the error text the running command may still write is destroyed.
TEST(HttpReadThreadClose, AJoinThatRunsOutLeavesBeforeAnythingIsDestroyed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto error = std::make_unique<std::string>("the main form's error text");
        auto started = std::make_shared<platform::TEvent>();
        auto release = std::make_shared<platform::TEvent>();
        auto journal = std::make_shared<Journal>();
        THttpReadThread worker(kOwner);
        std::string* const target = error.get();
        worker.PushCommand(std::make_unique<ProbeCommand>(journal, 1, [started, release, target] {
          started->Set();
          release->Wait();  // a held look-up that returns only later
          *target = "written by the worker";
        }));
        worker.Wake();
        started->WaitFor(kBound);
        StopWorkerOrLeave(worker, 50ms, [release] {
          std::fputs("settings saved\n", stderr);
          release->Set();  // the look-up returns at the worst moment
        });
        error.reset();  // what the form would do next, had the process not left
        std::exit(3);
      },
      testing::ExitedWithCode(0), "settings saved");
}

}  // namespace
