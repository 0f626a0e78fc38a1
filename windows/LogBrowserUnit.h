#pragma once
// The visitor log browser, created once at start-up and shown from the tray menu. So far
// the frame only; its lists come with the browser's own work.
#include <QWidget>

class TForm_LogBrowser : public QWidget {
 public:
  explicit TForm_LogBrowser(QWidget* parent = nullptr);
  ~TForm_LogBrowser() override;  // forgets Form_LogBrowser when it is this window
};

// The log browser; set by the start-up code.
extern TForm_LogBrowser* Form_LogBrowser;
