#include "shop/Thumbnail.h"

#include "shop/JpegDecoder.h"

#include <algorithm>

namespace {

// The part of an image of length `length`, placed at `offset`, that falls inside the square.
struct Span {
  int first;
  int count;
};

Span Visible(int offset, int length) {
  const int first = std::max(0, -offset);
  const int last = std::min(length, kThumbnailSquare - offset);
  return {first, std::max(0, last - first)};
}

}  // namespace

ThumbnailPicture MakeThumbnailPicture(const unsigned char* bytes, std::size_t size) {
  ThumbnailPicture picture;
  ThumbnailImage decoded;
  if (!DecodeJpeg(bytes, size, decoded)) return picture;
  // Centred, the divisions truncating toward zero.
  const int left = (kThumbnailSquare - decoded.width) / 2;
  const int top = (kThumbnailSquare - decoded.height) / 2;
  const Span columns = Visible(left, decoded.width);
  const Span rows = Visible(top, decoded.height);
  picture.left = left + columns.first;
  picture.top = top + rows.first;
  if (columns.count == decoded.width && rows.count == decoded.height) {
    picture.image = std::move(decoded);
    return picture;
  }
  // Kept for as long as the ranking lives: only what is ever drawn, not up to 1024 x 1024.
  picture.image.width = columns.count;
  picture.image.height = rows.count;
  picture.image.rgb.resize(static_cast<std::size_t>(columns.count) * static_cast<std::size_t>(rows.count) * 3);
  const std::size_t fromStride = static_cast<std::size_t>(decoded.width) * 3;
  const std::size_t toStride = static_cast<std::size_t>(columns.count) * 3;
  for (int y = 0; y < rows.count; ++y) {
    const auto from = decoded.rgb.begin() + static_cast<std::ptrdiff_t>(
                                                 static_cast<std::size_t>(rows.first + y) * fromStride +
                                                 static_cast<std::size_t>(columns.first) * 3);
    std::copy(from, from + static_cast<std::ptrdiff_t>(toStride),
              picture.image.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * toStride));
  }
  return picture;
}
