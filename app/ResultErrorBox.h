#pragma once
// The box a command's failure shows the user: its error text under the title of a login
// failure or of the service's error page. Other results show none. The program brings it up by
// itself, once the transfer has ended.
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"

#include <string>

inline constexpr const char* kLoginErrorTitle = "Jubo Alert - ログインエラー";
inline constexpr const char* kServerErrorTitle = "Jubo Alert - 500 Internal Server Error";

// True when a box was shown.
inline bool ShowResultErrorBox(platform::WParam resultCode, const std::string& error) {
  if (resultCode == jubo::kResultLoginFailed) {
    platform::MessageBox(error, kLoginErrorTitle, platform::MessageBoxCause::Program);
    return true;
  }
  if (resultCode == jubo::kResultServerError) {
    platform::MessageBox(error, kServerErrorTitle, platform::MessageBoxCause::Program);
    return true;
  }
  return false;
}
