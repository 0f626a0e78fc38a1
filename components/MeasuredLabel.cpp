#include "components/MeasuredLabel.h"

#include <utility>

namespace components {

MeasuredLabel::Layout MeasuredLabel::Current() const {
  return {text(), font(), contentsMargins(), alignment(), indent(), margin(), wordWrap(), devicePixelRatio()};
}

int MeasuredLabel::heightForWidth(int width) const {
  Layout now = Current();
  if (!valid_ || !(now == measured_)) {
    measured_ = std::move(now);
    heights_.fill({-1, 0});
    next_ = 0;
    valid_ = true;
  }
  for (const auto& [known, height] : heights_) {
    if (known == width) return height;
  }
  const int height = QLabel::heightForWidth(width);
  heights_[next_] = {width, height};
  next_ = (next_ + 1) % heights_.size();
  return height;
}

void MeasuredLabel::changeEvent(QEvent* event) {
  valid_ = false;  // a style or anything else the key does not hold: measured again
  QLabel::changeEvent(event);
}

}  // namespace components
