#include "platform/SoundPlayer.h"

#include <canberra.h>
#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

namespace {

// libcanberra's functions, from the system's library, loaded once and never unloaded (its
// threads and its back end live in it). Null members when it is not installed.
struct Canberra {
  decltype(&ca_context_create) create = nullptr;
  decltype(&ca_context_destroy) destroy = nullptr;
  decltype(&ca_context_play) play = nullptr;
  decltype(&ca_context_cancel) cancel = nullptr;
  decltype(&ca_strerror) error = nullptr;

  Canberra() {
    // By its name only: the dynamic linker looks in the system's library folders.
    void* library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    Bind(library, create, "ca_context_create");
    Bind(library, destroy, "ca_context_destroy");
    Bind(library, play, "ca_context_play");
    Bind(library, cancel, "ca_context_cancel");
    Bind(library, error, "ca_strerror");
  }
  bool Loaded() const { return create && destroy && play && cancel && error; }

 private:
  template <typename Function>
  static void Bind(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
  }
};

const Canberra& Library() {
  static const Canberra library;
  return library;
}

// Every sound of a player has this id, so that a new one can stop it.
constexpr uint32_t kSoundId = 1;

// The context of the sound thread, made by its first sound and destroyed when it ends.
class Context {
 public:
  Context() = default;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context() {
    if (context_) Library().destroy(context_);
  }

  // Starts the file; why it does not play, empty when it plays.
  std::string Play(const std::string& path) {
    const Canberra& library = Library();
    if (!library.Loaded()) return "libcanberra.so.0 cannot be loaded";
    if (!context_) {
      if (const int result = library.create(&context_); result != CA_SUCCESS) {
        context_ = nullptr;
        return library.error(result);
      }
    }
    library.cancel(context_, kSoundId);
    const int result = library.play(context_, kSoundId, CA_PROP_MEDIA_FILENAME, path.c_str(), nullptr);
    return result == CA_SUCCESS ? std::string() : library.error(result);
  }

 private:
  ca_context* context_ = nullptr;
};

}  // namespace

struct SoundPlayer::State : OwnedThread::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;              // guarded by mutex
  std::optional<std::string> next;    // the sound waiting for the thread; guarded by mutex
  std::vector<Failure> failures;      // guarded by mutex
  std::function<void()> failed;       // guarded by mutex; cut off by the stop request
};

SoundPlayer::SoundPlayer(std::function<void()> failed) : state_(std::make_shared<State>()) {
  state_->failed = std::move(failed);
}

SoundPlayer::~SoundPlayer() {
  RequestStop();
  thread_.reset();  // the bounded join
}

void SoundPlayer::Play(std::string_view path) {
  if (path.empty()) return;
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->next = std::string(path);
  }
  state_->wake.notify_one();
  if (!thread_) thread_ = std::make_unique<OwnedThread>("SoundPlayer", state_, [state = state_] { Run(*state); });
}

std::vector<SoundPlayer::Failure> SoundPlayer::TakeFailures() {
  const std::lock_guard lock(state_->mutex);
  return std::exchange(state_->failures, {});
}

void SoundPlayer::RequestStop() {
  std::function<void()> failed;  // destroyed outside the lock
  {
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->next.reset();
    failed.swap(state_->failed);
  }
  state_->wake.notify_one();
  if (thread_) thread_->RequestStop();
}

bool SoundPlayer::Join(std::chrono::milliseconds timeout) { return !thread_ || thread_->Join(timeout); }

// The state outlives this call: the thread holds its share.
void SoundPlayer::Run(State& state) {
  Context context;
  for (;;) {
    std::string path;
    {
      std::unique_lock lock(state.mutex);
      state.wake.wait(lock, [&state] { return state.stopping || state.next; });
      if (state.stopping) return;
      path = std::move(*state.next);
      state.next.reset();
    }
    std::string why = context.Play(path);  // the library may hold the thread here
    if (why.empty()) continue;
    const std::lock_guard lock(state.mutex);
    if (state.stopping) return;
    state.failures.push_back({std::move(path), std::move(why)});
    if (state.failed) state.failed();
  }
}

}  // namespace platform
