#pragma once
// The friends the account marked as favourite users, with their last login: a model part, in
// the order the list shows them.
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace standin {

struct Favourite {
  int userId = 0;
  std::string name;  // UTF-8, plain text
  platform::LocalTime lastLogin;
};

struct Favourites {
  std::vector<Favourite> users;
};

// Users on one page of "/list_bookmark.pl".
inline constexpr int kFavouritesPerPage = 10;

// How the list tells a last login at `when` seen at `now`: "1時間以内", "24時間以内",
// "3日以内" or "3日以上".
std::string LastLoginText(const platform::LocalTime& when, const platform::LocalTime& now);

}  // namespace standin
