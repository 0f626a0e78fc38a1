#pragma once
// Thumbnails of the stand-in shop: small JPEG images made with libjpeg.
#include <cstdint>
#include <string>

namespace standin {

// A JPEG of the size, a soft gradient over the colour; empty for a size that is not positive.
std::string MakeJpeg(int width, int height, std::uint32_t rgb);

// A colour of its own for every text (a product id).
std::uint32_t ColourOf(const std::string& text);

}  // namespace standin
