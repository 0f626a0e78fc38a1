#include "windows/SettingUnit.h"

TForm_Setting* Form_Setting = nullptr;

TForm_Setting::TForm_Setting(QWidget* parent) : QWidget(parent, Qt::Dialog) {
  setWindowTitle(QStringLiteral("Jubo Alert 設定"));
  resize(447, 405);
}

TForm_Setting::~TForm_Setting() {
  if (Form_Setting == this) Form_Setting = nullptr;
}
