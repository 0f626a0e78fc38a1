#include "platform/SoundPlayer.h"

#include <canberra.h>
#include <dlfcn.h>

#include <cstdint>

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

}  // namespace

SoundPlayer::~SoundPlayer() {
  if (context_) Library().destroy(context_);
}

std::string SoundPlayer::Play(std::string_view path) {
  if (path.empty()) return {};
  const Canberra& library = Library();
  if (!library.Loaded()) return "libcanberra.so.0 cannot be loaded";
  if (!context_) {
    if (const int result = library.create(&context_); result != CA_SUCCESS) {
      context_ = nullptr;
      return library.error(result);
    }
  }
  library.cancel(context_, kSoundId);
  const std::string file(path);
  const int result = library.play(context_, kSoundId, CA_PROP_MEDIA_FILENAME, file.c_str(), nullptr);
  return result == CA_SUCCESS ? std::string() : library.error(result);
}

}  // namespace platform
