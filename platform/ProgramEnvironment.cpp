/*
 * Records each variable the program sets for itself, with the value it had before. From that
 * record it builds the environment for programs it starts. Each variable that still holds the
 * program's own value gets back its earlier value, or is left out if it was not set.
 */
#include "platform/ProgramEnvironment.h"

#include <cstdlib>
#include <optional>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

struct OwnSetting {
  std::string name;
  std::string value;                   // what this program set
  std::optional<std::string> before;  // none: it was not set
};

std::vector<OwnSetting>& OwnSettings() {
  static std::vector<OwnSetting> settings;
  return settings;
}

}  // namespace

void SetForThisProgram(const char* name, const char* value) {
  const char* before = std::getenv(name);
  OwnSettings().push_back({name, value, before ? std::optional<std::string>(before) : std::nullopt});
  ::setenv(name, value, 1);
}

std::vector<std::string> EnvironmentForChildren() {
  std::vector<std::string> entries;
  std::vector<const OwnSetting*> restored;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    const OwnSetting* own = nullptr;
    for (const OwnSetting& setting : OwnSettings()) {
      // Only an entry whose value equals the one this program set counts, so a variable changed
      // since then keeps its newer value. The size test skips an entry that has no '='.
      if (setting.name == name && text.size() > name.size() && text.substr(name.size() + 1) == setting.value) {
        own = &setting;
      }
    }
    if (!own) {
      entries.emplace_back(text);
    } else if (own->before) {
      entries.push_back(own->name + "=" + *own->before);
    }
  }
  return entries;
}

}  // namespace platform
