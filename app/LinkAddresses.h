#pragma once
// The tray menu's links. The maker's pages are addresses of the build; the service's two
// follow the service host (jubo::GetServiceHost) at the moment they are asked for.
#include <string>

inline constexpr const char* MakerHomePageUrl = "https://jubo-alert.example/";
inline constexpr const char* ProductPageUrl = "https://jubo-alert.example/jubo-alert/";
inline constexpr const char* BlogPageUrl = "https://jubo-alert.example/blog/category/jubo-alert/";
inline constexpr const char* DonationPageUrl = "https://jubo-alert.example/donation/";
inline constexpr const char* HelpPageUrl = "https://jubo-alert.example/jubo-alert/help/";

// The program's own user community on the service.
inline constexpr int kProgramCommunityId = 6001;

// The service's top page: its base address with the path "/".
std::string ServiceTopUrl();
// "/view_community.pl?id=" with kProgramCommunityId on the service.
std::string CommunityPageUrl();
