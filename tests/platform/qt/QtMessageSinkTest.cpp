/*
 * Tests that QtMessageSink hands posted messages to MessageReceiver handlers on the thread that
 * runs the Qt event loop, in posting order. It also checks that posts to a destroyed receiver are
 * dropped and that delivery goes on after a handler throws. Each test posts and then calls
 * QCoreApplication::sendPostedEvents, so deliveries run synchronously before the checks.
 */
#include "platform/qt/QtMessageSink.h"

#include "platform/qt/MessageReceiver.h"
#include "platform/RecordingUiServices.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

// One delivery as the handler saw it, with the thread it ran on; the defaulted == lets EXPECT_EQ
// compare whole records.
struct Delivered {
  std::uint32_t message;
  platform::WParam wParam;
  platform::LParam lParam;
  std::thread::id thread;
  bool operator==(const Delivered&) const = default;
};

class QtMessageSinkTest : public testing::Test {
 protected:
  // into is captured by reference, so it must outlive the receiver that holds this handler.
  platform::QtMessageSink::Handler RecordInto(std::vector<Delivered>& into) {
    return [&into](std::uint32_t message, platform::WParam wParam, platform::LParam lParam) {
      into.push_back({message, wParam, lParam, std::this_thread::get_id()});
    };
  }

  int argc = 1;
  char name[9] = "platform";
  char* argv[2] = {name, nullptr};
  // QCoreApplication keeps references to argc and argv, so they are declared first and live as
  // long as app; sink is built after app and destroyed before it.
  QCoreApplication app{argc, argv};
  platform::QtMessageSink sink;
};

TEST_F(QtMessageSinkTest, PostsFromAnotherThreadArriveOnTheMainThreadInOrder) {
  std::vector<Delivered> delivered;
  platform::MessageReceiver receiver(sink, RecordInto(delivered));
  constexpr int kCount = 200;
  std::thread poster([&] {
    // The poster thread is joined before sendPostedEvents, so all 200 posts are queued when
    // delivery runs.
    for (int i = 0; i < kCount; ++i) sink.Post(receiver.Handle(), platform::kWmApp + 3, i, -i);
  });
  poster.join();
  QCoreApplication::sendPostedEvents();

  ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    // The record at index 4, for example, must hold wParam 4, lParam -4 and the main thread's id
    // rather than the poster's.
    EXPECT_EQ(delivered[i], (Delivered{platform::kWmApp + 3, static_cast<platform::WParam>(i), -i,
                                       std::this_thread::get_id()}));
  }
}

TEST_F(QtMessageSinkTest, PostToAReceiverThatHasGoneIsDropped) {
  std::vector<Delivered> toGone, toStaying, toNewer;
  platform::MessageReceiver staying(sink, RecordInto(toStaying));
  std::optional<platform::MessageReceiver> gone;
  gone.emplace(sink, RecordInto(toGone));
  const platform::WindowHandle goneHandle = gone->Handle();

  sink.Post(goneHandle, 1, 0, 0);  // on its way when the receiver goes
  sink.Post(staying.Handle(), 2, 0, 0);
  gone.reset();
  sink.Post(goneHandle, 3, 0, 0);  // posted after it went
  // The newer receiver must get a handle other than the gone one, or post 3 could reach it.
  platform::MessageReceiver newer(sink, RecordInto(toNewer));
  QCoreApplication::sendPostedEvents();

  EXPECT_NE(newer.Handle(), goneHandle);
  EXPECT_TRUE(toGone.empty());
  EXPECT_TRUE(toNewer.empty());
  ASSERT_EQ(toStaying.size(), 1u);
  EXPECT_EQ(toStaying[0].message, 2u);
}

TEST_F(QtMessageSinkTest, AHandlerThatThrowsIsShownAndTheNextMessageStillComes) {
  platform::RecordingUiServices ui;
  platform::ScopedUiServices installed(ui);
  std::vector<std::uint32_t> handled;
  platform::MessageReceiver receiver(sink, [&](std::uint32_t message, platform::WParam, platform::LParam) {
    handled.push_back(message);
    if (message == platform::kWmApp + 3) throw "Fatal error occur";
  });
  sink.Post(receiver.Handle(), platform::kWmApp + 3, 3, 0);
  sink.Post(receiver.Handle(), platform::kWmApp + 4, 0, 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(handled, (std::vector<std::uint32_t>{platform::kWmApp + 3, platform::kWmApp + 4}));
  ASSERT_EQ(ui.Shown().size(), 1u);
  // The shown text is the thrown string with a period added.
  EXPECT_EQ(ui.Shown()[0].text, "Fatal error occur.");
}

}  // namespace
