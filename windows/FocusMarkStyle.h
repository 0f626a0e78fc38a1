#pragma once
// The program's style: the desktop's own, with the focus mark drawn on every push button. A
// style may mark a button's focus as it marks the default button (Fusion gives both the same
// frame), and then the default button, such as the settings dialog's OK, looks the same with
// the focus as without it.
#include <QProxyStyle>

namespace windows {

class FocusMarkStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

}  // namespace windows
