#pragma once
// JPEG decoding for the product thumbnails, on libjpeg. Corrupt data is a failure, never
// the end of the process.
#include "shop/Thumbnail.h"

#include <cstddef>

// A thumbnail larger than this on either side is not decoded: it would take memory out of
// all proportion to the square it is shown in.
inline constexpr int kMaxThumbnailSide = 1024;

// False, with out emptied, when the bytes are not a JPEG image libjpeg can decode to RGB,
// or the image is empty or too large.
bool DecodeJpeg(const unsigned char* bytes, std::size_t size, ThumbnailImage& out);
