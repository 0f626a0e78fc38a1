#include "service/http/CookieStore.h"

#include "common/NeverDestroyed.h"
#include "service/http/CurlHandles.h"
#include "service/http/ServiceHost.h"

#include <array>
#include <mutex>

namespace jubo {
namespace {

class SharedStore {
 public:
  SharedStore() {
    if (!CurlReady()) return;
    share_ = curl_share_init();
    if (!share_) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedStore::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedStore::Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  SharedStore(const SharedStore&) = delete;
  SharedStore& operator=(const SharedStore&) = delete;

  CURLSH* Handle() const noexcept { return share_; }

 private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedStore*>(self)->mutexes_[Index(data)].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedStore*>(self)->mutexes_[Index(data)].unlock();
  }
  static std::size_t Index(curl_lock_data data) {
    const auto index = static_cast<std::size_t>(data);
    return index < CURL_LOCK_DATA_LAST ? index : 0;
  }

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

// Applies one cookie-list command (CURLOPT_COOKIELIST) to the shared store.
bool ApplyToStore(const std::string& command) {
  CURLSH* share = CookieShare();
  if (!share) return false;
  const CurlEasy easy(curl_easy_init());
  if (!easy) return false;
  return curl_easy_setopt(easy.get(), CURLOPT_SHARE, share) == CURLE_OK &&
         curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "") == CURLE_OK &&
         curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, command.c_str()) == CURLE_OK;
}

bool IsCookieText(const std::string& text, bool name) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == ';' || (name && (c == '=' || c == ' '))) return false;
  }
  return true;
}

}  // namespace

CURLSH* CookieShare() {
  // Never destroyed: transfers on a worker left running at exit may still use it.
  return NeverDestroyed<SharedStore>().Handle();
}

bool SetServiceCookie(const std::string& name, const std::string& value) {
  if (name.empty() || !IsCookieText(name, true) || !IsCookieText(value, false)) return false;
  // The text cookie-file line: domain, sub-domains, path, secure, expiry (0: session), name, value.
  const std::string line = GetServiceHost().name + "\tFALSE\t/\tFALSE\t0\t" + name + "\t" + value;
  return ApplyToStore(line);
}

void ClearCookies() { ApplyToStore("ALL"); }

}  // namespace jubo
