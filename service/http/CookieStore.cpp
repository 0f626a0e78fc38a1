#include "service/http/CookieStore.h"

#include "common/NeverDestroyed.h"
#include "service/http/CookieLine.h"
#include "service/http/CurlHandles.h"
#include "service/http/ServiceHost.h"

#include <array>
#include <mutex>
#include <optional>
#include <set>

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

// A handle on the shared store, for reading and changing its cookies; null when there is none.
CurlEasy StoreHandle() {
  CURLSH* share = CookieShare();
  CurlEasy easy(share ? curl_easy_init() : nullptr);
  if (easy && (curl_easy_setopt(easy.get(), CURLOPT_SHARE, share) != CURLE_OK ||
               curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, "") != CURLE_OK)) {
    easy.reset();
  }
  return easy;
}

// Applies one cookie-list command (CURLOPT_COOKIELIST) to the shared store.
bool ApplyToStore(const std::string& command) {
  const CurlEasy easy = StoreHandle();
  return easy && curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, command.c_str()) == CURLE_OK;
}

// The names of the cookies in the shared store; empty when they cannot be listed.
std::set<std::string> StoredCookieNames() {
  std::set<std::string> names;
  const CurlEasy easy = StoreHandle();
  curl_slist* list = nullptr;
  if (!easy || curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &list) != CURLE_OK) return names;
  const CurlSlist cookies(list);
  for (const curl_slist* cookie = list; cookie; cookie = cookie->next) {
    if (const std::optional<CookieLine> line = SplitCookieLine(cookie->data)) names.emplace(line->name);
  }
  return names;
}

// Whose login the store holds. Guarded by its mutex, which is taken before the store's own
// locks and never inside them, so that a check and the drop it decides are one step against
// the import and the settings on the main thread.
using CookieValues = std::vector<std::pair<std::string, std::string>>;

struct LoginOwner {
  std::mutex mutex;
  std::optional<CAccount> account;  // none: no account's login (empty, or the browser's)
  std::set<std::string> names;      // the cookies of that login not yet replaced
  std::uint64_t browserLogin = 0;   // the browser login in the store, by its setting's number
  std::uint64_t browserLogins = 0;  // how many were set
  CookieValues browserCookies;      // its values
  std::set<CookieValues> refused;   // browser logins the service refused
};

LoginOwner& Owner() { return NeverDestroyed<LoginOwner>(); }

// With the owner's mutex held.
void ForgetEveryCookie(LoginOwner& owner) {
  ApplyToStore("ALL");
  owner.account.reset();
  owner.names.clear();
  owner.browserLogin = 0;
}

bool IsCookieText(const std::string& text, bool name) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == ';' || (name && (c == '=' || c == ' '))) return false;
  }
  return true;
}

// With the owner's mutex held.
bool SetCookie(LoginOwner& owner, const std::string& name, const std::string& value) {
  if (name.empty() || !IsCookieText(name, true) || !IsCookieText(value, false)) return false;
  // The text cookie-file line: domain, sub-domains, path, secure, expiry (0: session), name, value.
  if (!ApplyToStore(GetServiceHost().name + "\tFALSE\t/\tFALSE\t0\t" + name + "\t" + value)) return false;
  owner.names.erase(name);
  if (owner.names.empty()) owner.account.reset();
  return true;
}

}  // namespace

CURLSH* CookieShare() {
  // Never destroyed: transfers on a worker left running at exit may still use it.
  return NeverDestroyed<SharedStore>().Handle();
}

bool SetServiceCookie(const std::string& name, const std::string& value) {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  if (!SetCookie(owner, name, value)) return false;
  owner.browserLogin = 0;
  return true;
}

bool SetBrowserLogin(const CookieValues& cookies) {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  if (owner.refused.contains(cookies)) return false;
  if (owner.browserLogin != 0 && owner.browserCookies == cookies) return true;  // in the store as it was set
  bool set = false;
  for (const auto& [name, value] : cookies) set = SetCookie(owner, name, value) || set;
  if (!set) return false;
  owner.browserLogin = ++owner.browserLogins;
  owner.browserCookies = cookies;
  return true;
}

std::uint64_t BrowserLoginInStore() {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  return owner.browserLogin;
}

void RefuseBrowserLogin(std::uint64_t login) {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  if (login != 0 && login == owner.browserLogin) owner.refused.insert(owner.browserCookies);
}

void ClearCookies() {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  ForgetEveryCookie(owner);
  owner.refused.clear();
}

void DropOtherAccountsLogin(const CAccount& account) {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  if (owner.account && *owner.account != account) ForgetEveryCookie(owner);
}

void RecordLogin(const CAccount& account) {
  LoginOwner& owner = Owner();
  const std::lock_guard lock(owner.mutex);
  // Read now, after the login's answer: a drop since then leaves nothing to own.
  owner.browserLogin = 0;
  owner.names = StoredCookieNames();
  if (owner.names.empty()) owner.account.reset();
  else owner.account = account;
}

}  // namespace jubo
