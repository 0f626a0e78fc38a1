#pragma once
// A label that lays its text out once for each width it is asked about. QLabel lays the whole
// text out again for every height-for-width question, and one pass of a layout asks several
// times for each label; the answers stay until anything QLabel's answer reads changes.
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>
#include <cstddef>

namespace components {

class MeasuredLabel : public QLabel {
 public:
  using QLabel::QLabel;

  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What QLabel's answer for a text reads besides the width. Most of it changes without an
  // event, so it is compared at each question.
  struct Layout {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextInteractionFlags interaction;  // selectable plain text is laid out as a document
    bool buddy = false;                    // a buddy hides the mnemonic ampersands
    QFont font;
    QMargins margins;
    int frameWidth = 0;  // gives the default indent
    Qt::Alignment alignment;
    int indent = 0;
    int margin = 0;
    bool wordWrap = false;
    int minimumWidth = 0;  // widens the width asked about
    qreal pixelRatio = 0;
    bool operator==(const Layout&) const = default;
  };
  Layout Current() const;

  mutable Layout measured_;
  // QLabel's answer is at least the minimum height, which the popup sets at each fit: an answer
  // above the floor it was given is the text's own height, one at the floor holds for any floor
  // at least as high.
  struct Height {
    int width = -1;  // -1 for none
    int height = 0;
    int floor = 0;
  };
  // A few widths: a layout pass asks about the same two or three.
  mutable std::array<Height, 4> heights_{};
  mutable std::size_t next_ = 0;
  mutable bool valid_ = false;
};

}  // namespace components
