#pragma once
// The pages of the stand-in, one handler per path. Each page lives in a file of its own and
// registers itself at start-up:
//
//   namespace {
//   standin::Reply RenderFriends(standin::Model& model, const standin::Request& request) { ... }
//   const standin::PageRegistration kFriends{"/list_friend_simple.pl", &RenderFriends};
//   }
//
// Handlers run with the model locked, on a connection's thread. Member pages answer the
// login page to a request without a valid session; public ones (the login) do not.
#include "tools/standin/Model.h"
#include "tools/standin/Reply.h"
#include "tools/standin/Request.h"

#include <functional>
#include <string>

namespace standin {

using PageHandler = std::function<Reply(Model& model, const Request& request)>;

enum class Access { Member, Public };

struct PageEntry {
  PageHandler handler;
  Access access = Access::Member;
};

// Registration happens during static initialisation only; a path registered twice is a
// build mistake and throws.
void RegisterPage(const std::string& path, PageHandler handler, Access access = Access::Member);
// The registered page of a path; null when there is none.
const PageEntry* FindRegisteredPage(const std::string& path);

struct PageRegistration {
  PageRegistration(const std::string& path, PageHandler handler, Access access = Access::Member) {
    RegisterPage(path, std::move(handler), access);
  }
};

}  // namespace standin
