/*
 * Holds the table from path to page that page files fill while statically initialised and that
 * FindRegisteredPage reads afterwards.
 */
#include "tools/standin/PageRegistry.h"

#include <map>
#include <stdexcept>

namespace standin {
namespace {

// A function-local static is built on first use, so a registration from another file's static
// initialiser never meets an unbuilt map.
std::map<std::string, PageEntry>& Registry() {
  static std::map<std::string, PageEntry> registry;
  return registry;
}

}  // namespace

void RegisterPage(const std::string& path, PageHandler handler, Access access) {
  if (!Registry().emplace(path, PageEntry{std::move(handler), access}).second) {
    throw std::logic_error("stand-in page registered twice: " + path);
  }
}

const PageEntry* FindRegisteredPage(const std::string& path) {
  const auto found = Registry().find(path);
  // Map nodes do not move when other paths are added, so the returned pointer stays valid.
  return found == Registry().end() ? nullptr : &found->second;
}

}  // namespace standin
