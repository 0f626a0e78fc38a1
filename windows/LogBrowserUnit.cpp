#include "windows/LogBrowserUnit.h"

TForm_LogBrowser* Form_LogBrowser = nullptr;

TForm_LogBrowser::TForm_LogBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("ログブラウザ"));
}

TForm_LogBrowser::~TForm_LogBrowser() {
  if (Form_LogBrowser == this) Form_LogBrowser = nullptr;
}
