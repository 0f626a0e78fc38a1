#include "app/AlertWindow.h"

TForm_AlertWindow* Form_AlertWindow = nullptr;

TForm_AlertWindow::TForm_AlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Jubo Alert"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(186, 97);
}

TForm_AlertWindow::~TForm_AlertWindow() {
  if (Form_AlertWindow == this) Form_AlertWindow = nullptr;
}
