#pragma once
// One community of the user, and the list of them.
#include <string>
#include <vector>

namespace jubo {

struct CommunityItem {
  CommunityItem() = default;
  // A key for a look-up by id, and the reader's placeholder.
  CommunityItem(int id, bool managed) : id(id), managed(managed) {}
  CommunityItem(int id, std::wstring iconUrl, bool managed) : id(id), managed(managed), iconUrl(std::move(iconUrl)) {}

  // Equal by the id alone.
  bool operator==(const CommunityItem& other) const noexcept { return id == other.id; }

  int id = 0;
  bool managed = false;
  int memberCount = 0;
  std::wstring name;     // as the page has it; character references are kept
  std::wstring iconUrl;  // as the page gives it
};

// As the reader fills it, element 0 is a placeholder (id 0) and the communities follow in
// page order; the settings store's cache holds communities only.
struct CCommunityList {
  std::vector<CommunityItem> items;
};

}  // namespace jubo
