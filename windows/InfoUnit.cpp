#include "windows/InfoUnit.h"

#include "app/OptionContainerUnit.h"

#include <QLineEdit>
#include <QVBoxLayout>

TForm_Info* Form_Info = nullptr;

TForm_Info::TForm_Info(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("Instant Jubo"));
  setToolTip(QStringLiteral("Instant Jubo"));
  setMinimumSize(258, 503);
  setMaximumSize(1024, 1024);
  resize(258, 503);

  auto* layout = new QVBoxLayout(this);
  EditQuery = new QLineEdit(this);
  EditQuery->setToolTip(QStringLiteral("検索文字列を入力してください"));
  layout->addWidget(EditQuery);
  layout->addStretch(1);

  Observer_InstantJubo.SetOnUpdate([this](TObserver* sender) { Observer_InstantJuboUpdate(sender); });
}

TForm_Info::~TForm_Info() {
  if (Form_Info == this) Form_Info = nullptr;
}

void TForm_Info::ApplyTopMost() {
  placed = true;
  const bool topMost = OptionContainer && OptionContainer->EnableShowAlwaysTopInstantJubo;
  if (topMost == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  // Changing a window flag hides the window; it comes back where it was, not activated.
  const bool visible = isVisible();
  const bool showWithoutActivating = testAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (visible) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
  }
}

void TForm_Info::RestoreBounds() {
  // The placement from the saved bounds comes with the window's frame and layout.
}

void TForm_Info::ApplyColorScheme(int /*windowColor*/) {
  // The colours come with the window's panels and tabs.
}

void TForm_Info::FocusSearchBox() { EditQuery->setFocus(); }

void TForm_Info::Observer_InstantJuboUpdate(TObserver* /*sender*/) {
  ApplyTopMost();
  ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
}
