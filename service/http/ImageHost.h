#pragma once
// The host of the service's images; the pages name it inside the badge and icon markers.
#include <string_view>

namespace jubo {

inline constexpr std::string_view kImageHost = "img.jubo.example";

}  // namespace jubo
