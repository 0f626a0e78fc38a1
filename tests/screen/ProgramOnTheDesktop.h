#pragma once
// The program itself on a desktop of the test's own, against a stand-in site of the test's: the
// site with the test's account, a program folder whose settings hold that account with the alert
// sound off (no test listens), and the variables that put the program on the desktop.
#include "platform/IniFile.h"
#include "state/StoredAccount.h"
#include "tests/app/ProgramProcess.h"
#include "tests/screen/Desktop.h"
#include "tools/standin/Site.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace testing_support {

struct SiteAccount {
  const char* email;
  const char* password;
};

// Starts the site with the account, and what more gives its model; the host the program reads.
inline std::string StartSite(standin::Site& site, const SiteAccount& account,
                             const std::function<void(standin::Model&)>& more = {}) {
  site.WithModel([&](standin::Model& model) {
    model.email = account.email;
    model.password = account.password;
    if (more) more(model);
  });
  return "127.0.0.1:" + std::to_string(site.Start());
}

// The settings file of the program folder home: the account, the alert sound off, and the
// switches of section Config given.
inline void WriteSettings(const std::filesystem::path& home, const SiteAccount& account,
                          std::initializer_list<std::pair<const char*, bool>> config = {}) {
  platform::TIniFile ini(home / "JuboAlert.ini");
  WriteStoredAccount(ini, account.email, account.password);
  ini.WriteBool("Config", "EnableAlertSound", false);
  for (const auto& [name, on] : config) ini.WriteBool("Config", name, on);
  ini.UpdateFile();
}

// The program against the site at host, on the desktop at a QT_SCALE_FACTOR.
inline ProgramProcess::Environment OnTheDesktop(const Desktop& desktop, const std::string& host, const char* scale) {
  return {{"JUBO_SERVICE_HOST", host},
          {"JUBO_SHOP_HOST", host},
          {"QT_QPA_PLATFORM", "xcb"},
          {"DISPLAY", desktop.Display()},
          {"QT_SCALE_FACTOR", scale}};
}

}  // namespace testing_support
