#pragma once
// A decoded thumbnail and the surface it is drawn on. The shop client decodes, once, on its
// own thread; the window only draws what it is handed.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kThumbnailSquare = 75;  // the drawn square, in pixels

struct ThumbnailImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom, no padding
};

// What a product shows in the square: its image centred there (a larger one reaching beyond
// it), of which only the part inside the square is kept, with the place of that part.
// Empty: "No Image".
struct ThumbnailPicture {
  ThumbnailImage image;
  int left = 0;
  int top = 0;

  bool Empty() const noexcept { return image.width <= 0 || image.height <= 0; }
};

// Decodes the JPEG bytes of a thumbnail; empty when they do not decode.
ThumbnailPicture MakeThumbnailPicture(const unsigned char* bytes, std::size_t size);

class IThumbnailCanvas {
 public:
  virtual ~IThumbnailCanvas() = default;
  // Fills the square from (0, 0) to (size, size) with white.
  virtual void FillWhite(int size) = 0;
  // Writes "No Image" at the top left corner, clipped to the square.
  virtual void DrawNoImage(int size) = 0;
  // Draws the image with its top left corner at (left, top).
  virtual void DrawImage(const ThumbnailImage& image, int left, int top) = 0;
};
