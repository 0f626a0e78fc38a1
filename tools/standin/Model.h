#pragma once
// The one account that the stand-in serves. The site hands it, under its lock, to every
// page handler; a test changes it between requests through Site::WithModel.
//
// Later pages keep their own data as parts: a struct of their own, reached with
// model.Part<FriendList>(), created empty on first use; the model needs no edit for them.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

namespace standin {

struct Model {
  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // The login, compared byte for byte with the decoded form values; an empty password
  // never logs in.
  std::string email;
  std::string password;
  std::string nickname = "ジュボ太郎";  // UTF-8
  int userId = 100001;

  // BF_SESSION values that count as logged in. Clearing them logs every client out.
  std::set<std::string> sessions;

  // Adds a new session and returns its BF_SESSION value.
  std::string OpenSession();
  // A BF_STAMP value to go with a session.
  std::string Stamp() const;

  template <class T>
  T& Part() {
    std::shared_ptr<void>& slot = parts_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> parts_;
  int sessionsOpened_ = 0;
};

}  // namespace standin
