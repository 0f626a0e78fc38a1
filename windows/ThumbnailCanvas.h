#pragma once
// The shop panel's thumbnail surface: the shop client draws a product's thumbnail on it
// (shop/Thumbnail.h); the window shows the image.
#include "shop/Thumbnail.h"

#include <QImage>

class TThumbnailCanvas : public IThumbnailCanvas {
 public:
  TThumbnailCanvas();
  void FillWhite(int size) override;
  void DrawNoImage(int size) override;
  void DrawImage(const ThumbnailImage& image, int left, int top) override;

  const QImage& Image() const noexcept { return image_; }

 private:
  QImage image_;
};
