/*
 * Builds a pixel-sized dialog font whose family list Qt tries in order, using the first one
 * installed.
 */
#include "windows/FormFont.h"

namespace windows {

QFont ProportionalGothic(int pixelSize) {
  QFont font;
  font.setFamilies(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("IPAPゴシック"), QStringLiteral("IPAGothic")});
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace windows
