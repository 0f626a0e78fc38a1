#pragma once
// A decoded thumbnail and the surface it is drawn on. The shop client decodes; the window
// only draws what it is handed.
#include <cstdint>
#include <vector>

inline constexpr int kThumbnailSquare = 75;  // the drawn square, in pixels

struct ThumbnailImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom, no padding
};

class IThumbnailCanvas {
 public:
  virtual ~IThumbnailCanvas() = default;
  // Fills the square from (0, 0) to (size, size) with white.
  virtual void FillWhite(int size) = 0;
  // Writes "No Image" at the top left corner, clipped to the square.
  virtual void DrawNoImage(int size) = 0;
  // Draws the image with its top left corner at (left, top); it may reach beyond the square.
  virtual void DrawImage(const ThumbnailImage& image, int left, int top) = 0;
};
