#pragma once
// The alert popup at the bottom right of the screen's work area, created once at start-up
// and shown when there is something to alert. So far the frame only; its labels and links
// come with the popup's own work.
#include <QWidget>

class TForm_AlertWindow : public QWidget {
 public:
  explicit TForm_AlertWindow(QWidget* parent = nullptr);
  ~TForm_AlertWindow() override;  // forgets Form_AlertWindow when it is this window
};

// The popup; set by the start-up code.
extern TForm_AlertWindow* Form_AlertWindow;
