#pragma once
// A label that lays its text out once for each width it is asked about. QLabel lays the whole
// text out again for every height-for-width question, and one pass of a layout asks several
// times for each label; the answers stay until the text, the font or the way the text is set
// out changes.
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>
#include <cstddef>
#include <utility>

namespace components {

class MeasuredLabel : public QLabel {
 public:
  using QLabel::QLabel;

  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What QLabel's answer depends on besides the width.
  struct Layout {
    QString text;
    QFont font;
    QMargins margins;
    Qt::Alignment alignment;
    int indent = 0;
    int margin = 0;
    bool wordWrap = false;
    qreal pixelRatio = 0;
    bool operator==(const Layout&) const = default;
  };
  Layout Current() const;

  mutable Layout measured_;
  // A few widths: a layout pass asks about the same two or three.
  mutable std::array<std::pair<int, int>, 4> heights_{};  // {width, height}; width -1 for none
  mutable std::size_t next_ = 0;
  mutable bool valid_ = false;
};

}  // namespace components
