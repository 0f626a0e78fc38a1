#include "shop/AmazonReaderThread.h"

#include "platform/Event.h"
#include "platform/Sleeper.h"
#include "platform/StopSignal.h"
#include "platform/ThreadName.h"
#include "shop/AmazonException.h"
#include "shop/AmazonRankingList.h"
#include "shop/ShopSettings.h"

namespace {

constexpr std::chrono::milliseconds kRankingSpacing{1000};
constexpr int kCallsPerStep = 3;

}  // namespace

struct AmazonReaderThread::State {
  State(CAmazonRankingList& rankingList, platform::WindowHandle ownerWindow) : list(rankingList), owner(ownerWindow) {}

  CAmazonRankingList& list;
  const platform::WindowHandle owner;
  platform::StopSignal stop;  // bound on the thread: ends its pauses and transfers
  bool handedOver = false;    // the thread's own
  platform::TEvent finished;
  std::exception_ptr fatalException;  // written before finished is set, read after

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
    : state_(std::make_shared<State>(list, owner)), thread_(&AmazonReaderThread::Execute, state_) {}

AmazonReaderThread::~AmazonReaderThread() {
  Terminate();
  if (!thread_.joinable()) return;
  if (state_->finished.WaitFor(joinTimedOut_ ? std::chrono::milliseconds{0} : kStopTimeout)) {
    thread_.join();
  } else {
    thread_.detach();  // it keeps its share of the state and ends on its own
  }
}

void AmazonReaderThread::Terminate() { state_->stop.Request(); }

bool AmazonReaderThread::Join(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return true;
  if (!state_->finished.WaitFor(timeout)) {
    joinTimedOut_ = true;
    return false;
  }
  thread_.join();
  return true;
}

std::exception_ptr AmazonReaderThread::FatalException() const {
  return state_->finished.IsSet() ? state_->fatalException : nullptr;
}

void AmazonReaderThread::SetName() noexcept { platform::SetCurrentThreadName("AmazonReaderThread"); }

void AmazonReaderThread::Execute(const std::shared_ptr<State>& state) noexcept {
  SetName();
  platform::StopSignalBinding stopBinding(state->stop);
  try {
    Run(*state);
  } catch (...) {
    state->fatalException = std::current_exception();  // kept for the owner; no hand-over follows
  }
  state->finished.Set();
}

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
