#include "components/MeasuredLabel.h"

#include <algorithm>
#include <utility>

namespace components {

MeasuredLabel::Layout MeasuredLabel::Current() const {
  return {text(), textFormat(), textInteractionFlags(), buddy() != nullptr, font(),
          contentsMargins(), frameWidth(), alignment(), indent(), margin(),
          wordWrap(), minimumWidth(), devicePixelRatio()};
}

int MeasuredLabel::heightForWidth(int width) const {
  // No width (QLabel then reads the maximum width as well) and no text (cleared, a picture, or an
  // empty text, each answered differently) are quick to ask and not kept.
  if (width < 0 || text().isEmpty()) return QLabel::heightForWidth(width);
  Layout now = Current();
  if (!valid_ || !(now == measured_)) {
    measured_ = std::move(now);
    heights_.fill({});
    next_ = 0;
    valid_ = true;
  }
  const int floor = minimumHeight();
  for (auto& known : heights_) {
    if (known.width != width) continue;
    if (known.height > known.floor || floor >= known.floor) return std::max(known.height, floor);
    known = {width, QLabel::heightForWidth(width), floor};
    return known.height;
  }
  const int height = QLabel::heightForWidth(width);
  heights_[next_] = {width, height, floor};
  next_ = (next_ + 1) % heights_.size();
  return height;
}

void MeasuredLabel::changeEvent(QEvent* event) {
  valid_ = false;  // a style or anything else the key does not hold: measured again
  QLabel::changeEvent(event);
}

}  // namespace components
