#pragma once
// Thumbnails of the stand-in shop: small JPEG images made with libjpeg.
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

// A JPEG of the size, a soft gradient over the colour; empty for a size that is not positive.
std::string MakeJpeg(int width, int height, std::uint32_t rgb);
// The same image coded progressively, in the usual ten scans.
std::string MakeProgressiveJpeg(int width, int height, std::uint32_t rgb);

// What a hostile thumbnail server can send: a progressive JPEG of side x side grey pixels
// whose first AC scan is repeated until the file reaches about size bytes. Each copy is a
// few dozen bytes, yet a decoder passes over the whole image for it.
std::string MakeRepeatedScanJpeg(int side, std::size_t size);

// A colour of its own for every text (a product id).
std::uint32_t ColourOf(const std::string& text);

}  // namespace standin
