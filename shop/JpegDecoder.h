#pragma once
// JPEG decoding for the product thumbnails, on libjpeg. Corrupt data is a failure, never
// the end of the process, and the work is bounded whatever the bytes are.
#include "shop/Thumbnail.h"

#include <cstddef>

// A thumbnail larger than this on either side is not decoded: it would take memory out of
// all proportion to the square it is shown in.
inline constexpr int kMaxThumbnailSide = 1024;
// Nor one of more bytes than this: a real thumbnail has a few KiB.
inline constexpr std::size_t kMaxThumbnailBytes = 256 * 1024;
// Nor one of more scans than this: a real progressive image has about ten, while every scan
// costs a pass over the whole image, however few bytes it has.
inline constexpr int kMaxThumbnailScans = 100;

// False, with out emptied, when the bytes are not a JPEG image libjpeg can decode to RGB,
// or the image is empty or too large in sides, bytes or scans.
bool DecodeJpeg(const unsigned char* bytes, std::size_t size, ThumbnailImage& out);
