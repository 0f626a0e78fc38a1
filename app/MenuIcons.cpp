/*
 * Builds the tray menu's icons as small coloured rounded squares with a white mark, one per entry
 * of kPictures in index order. Each icon wraps a PictureEngine that draws nothing until Qt first
 * asks it for pixels or sizes. Then Draw renders one 16x16 pixmap, and the engine forwards that
 * and every later request to the icon it made.
 */
#include "app/MenuIcons.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

// One icon's look: the fill of its square and the characters drawn on it.
struct Picture {
  QColor background;
  const char* mark;  // one or two characters, drawn in white
};

// In the order of the indexes.
const Picture kPictures[kMenuPictures] = {
    {QColor(0x70, 0x70, 0x70), "S"},  {QColor(0xC0, 0x30, 0x30), "Q"},  {QColor(0x40, 0x80, 0xC0), "W"},
    {QColor(0xFF, 0xB2, 0x4D), "J"},  {QColor(0x90, 0x90, 0x90), "II"}, {QColor(0x30, 0xA0, 0x50), ">"},
    {QColor(0x30, 0xA0, 0x50), "OK"}, {QColor(0x50, 0x70, 0xB0), "T"},  {QColor(0x40, 0x80, 0xC0), "H"},
    {QColor(0xE0, 0x90, 0x30), "C"},  {QColor(0xD0, 0x60, 0x90), "D"},  {QColor(0x50, 0x90, 0xD0), "?"},
    {QColor(0xFF, 0xB2, 0x4D), "I"},  {QColor(0x40, 0x90, 0xA0), "M"},  {QColor(0x80, 0x60, 0xB0), "C"},
    {QColor(0x60, 0x80, 0x60), "L"},  {QColor(0xD0, 0x80, 0x40), "D"},  {QColor(0xE0, 0xB0, 0x20), "F"},
    {QColor(0x90, 0x70, 0x50), "A"},  {QColor(0x60, 0x90, 0xB0), "R"},  {QColor(0xB0, 0x70, 0x40), "M"},
    {QColor(0xE0, 0x90, 0x30), "W"},  {QColor(0x20, 0x20, 0x20), ">_"},
};

// Draws at one size only, 16x16, starting from a transparent map so that the rounded corners stay
// see-through.
QIcon Draw(const Picture& picture) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(picture.background);
  // The half-pixel offset puts the antialiased edge on pixel centres, so the 15-pixel square stays
  // inside the 16-pixel map.
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font;
  // Two-character marks such as "OK" or ">_" get an 8-pixel font so that both characters fit in 16
  // pixels; single characters get 11.
  font.setPixelSize(std::char_traits<char>::length(picture.mark) > 1 ? 8 : 11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(picture.mark));
  // The painter must finish with the pixmap before the pixmap goes into the icon.
  painter.end();
  return QIcon(pixmap);
}

// An icon that draws its picture the first time it is painted or asked about, and from then on
// answers as the drawn icon does: a menu that is never opened costs no drawing and no font.
class PictureEngine final : public QIconEngine {
 public:
  explicit PictureEngine(const Picture& picture) : picture_(picture) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // size is in device pixels here; dividing by scale gives the logical size QIcon::pixmap
    // expects, e.g. 32x32 at scale 2 asks for 16x16.
    return Drawn().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Drawn().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new PictureEngine(*this); }

 private:
  // The first caller pays for Draw; afterwards drawn_ holds the result and later calls return it
  // at once.
  const QIcon& Drawn() {
    if (drawn_.isNull()) drawn_ = Draw(picture_);
    return drawn_;
  }

  // A reference is enough, because every engine is built from an element of kPictures, which lives
  // as long as the program.
  const Picture& picture_;
  QIcon drawn_;
};

}  // namespace

std::vector<QIcon> MakeMenuIcons() {
  std::vector<QIcon> icons;
  icons.reserve(kMenuPictures);
  // QIcon takes ownership of the engine it is given.
  for (const Picture& picture : kPictures) icons.push_back(QIcon(new PictureEngine(picture)));
  return icons;
}
