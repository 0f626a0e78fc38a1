#pragma once
// The settings dialog (not modal), created once at start-up and shown when the settings are
// to be changed. So far the frame only; its pages come with the dialog's own work.
#include <QWidget>

class TForm_Setting : public QWidget {
 public:
  explicit TForm_Setting(QWidget* parent = nullptr);
  ~TForm_Setting() override;  // forgets Form_Setting when it is this window
};

// The settings dialog; set by the start-up code.
extern TForm_Setting* Form_Setting;
