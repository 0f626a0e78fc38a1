#include "shop/AmazonReaderThread.h"

#include "platform/Sleeper.h"
#include "shop/AmazonException.h"
#include "shop/AmazonRankingList.h"
#include "shop/ShopSettings.h"

namespace {

constexpr std::chrono::milliseconds kRankingSpacing{1000};
constexpr int kCallsPerStep = 3;

}  // namespace

// The stop signal (bound on the thread: ends its pauses and transfers), the end event and the
// fatal exception (an exception ends the thread without a hand-over) come with
// OwnedThread::Shared.
struct AmazonReaderThread::State : platform::OwnedThread::Shared {
  State(CAmazonRankingList& rankingList, platform::WindowHandle ownerWindow) : list(rankingList), owner(ownerWindow) {}

  CAmazonRankingList& list;
  const platform::WindowHandle owner;
  bool handedOver = false;  // the thread's own

  void HandOver() {
    handedOver = true;
    platform::PostMessage(owner, kWmAmazonRankingsReady, 0, 0);
  }
};

bool DispatchAmazonReaderMessage(std::uint32_t message, IAmazonReaderOwner& owner) {
  if (message != kWmAmazonRankingsReady) return false;
  owner.EnableUpdateCMTimer();
  return true;
}

AmazonReaderThread::AmazonReaderThread(CAmazonRankingList& list, platform::WindowHandle owner)
    : state_(std::make_shared<State>(list, owner)),
      thread_("AmazonReaderThread", state_, [state = state_] { Run(*state); }) {}

// The thread member stops and joins within kStopTimeout (at once after a timed-out Join).
AmazonReaderThread::~AmazonReaderThread() = default;

void AmazonReaderThread::Terminate() { thread_.RequestStop(); }

bool AmazonReaderThread::Join(std::chrono::milliseconds timeout) { return thread_.Join(timeout); }

std::exception_ptr AmazonReaderThread::FatalException() const { return thread_.FatalException(); }

void AmazonReaderThread::Run(State& state) {
  if (state.stop.Requested()) return;
  // Without the shop keys nothing goes to the web service; the panel shows that nothing
  // could be read.
  if (!HasShopKeys()) {
    state.HandOver();
    return;
  }
  state.list.FetchTrackingImage();

  int readyCount = 0;
  auto lastEnd = std::chrono::steady_clock::now();
  bool first = true;
  for (const auto& entry : state.list.Rankings()) {
    if (state.stop.Requested()) return;
    const bool isFirst = first;
    first = false;
    AmazonRanking* ranking = entry.get();
    if (!ranking) continue;
    if (!isFirst) {
      const auto passed = std::chrono::steady_clock::now() - lastEnd;
      if (passed < kRankingSpacing) {
        platform::Sleep(std::chrono::ceil<std::chrono::milliseconds>(kRankingSpacing - passed));
      }
    }
    try {
      bool read = ranking->Read();
      for (int calls = 1; !read && calls < kCallsPerStep; ++calls) {
        if (state.stop.Requested()) return;
        read = ranking->Read();
      }
      lastEnd = std::chrono::steady_clock::now();
      // A ranking whose reads all failed gets no thumbnails: it has nothing to show.
      if (read) {
        bool ready = ranking->DownloadImages();
        for (int calls = 1; !ready && calls < kCallsPerStep; ++calls) {
          if (state.stop.Requested()) return;
          ready = ranking->DownloadImages();
        }
      }
      if (state.stop.Requested()) return;
    } catch (const CAmazonException&) {
      // the service found nothing for this ranking: it is never shown
    }
    if (!state.handedOver && ranking->imagesReady.load(std::memory_order_acquire) &&
        ++readyCount >= kReadyForHandOver) {
      state.HandOver();
    }
  }
  if (!state.handedOver) state.HandOver();
}
