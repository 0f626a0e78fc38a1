/*
 * Holds a white square image that the shop client paints a thumbnail into through the three
 * drawing calls; each call opens its own QPainter on the image, and Image() returns the result.
 */
#include "windows/ThumbnailCanvas.h"

#include <QPainter>

TThumbnailCanvas::TThumbnailCanvas() : image_(kThumbnailSquare, kThumbnailSquare, QImage::Format_RGB32) {
  image_.fill(Qt::white);
}

void TThumbnailCanvas::FillWhite(int size) {
  QPainter painter(&image_);
  painter.fillRect(0, 0, size, size, Qt::white);
}

void TThumbnailCanvas::DrawNoImage(int size) {
  QPainter painter(&image_);
  // Keeps the text inside the size-by-size square.
  painter.setClipRect(0, 0, size, size);
  painter.setPen(Qt::black);
  QFont face = painter.font();
  face.setPixelSize(12);
  painter.setFont(face);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("No Image"));
}

void TThumbnailCanvas::DrawImage(const ThumbnailImage& image, int left, int top) {
  // Pixels are packed RGB rows with no padding, so a 4 by 2 image needs at least 24 bytes; a
  // smaller buffer is skipped.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
    return;
  }
  // Wraps the buffer without copying it, with a stride of width times 3.
  const QImage picture(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  QPainter painter(&image_);
  painter.drawImage(left, top, picture);
}
