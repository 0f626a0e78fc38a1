/*
 * Builds the small widgets and layouts that the instant window's pages share, on top of TPanel and
 * TStringGrid. Buttons and labels are TPanels given callbacks that change their bevel, underline
 * or cursor. The layouts are zero-margin, zero-spacing vertical boxes. The date and number helpers
 * produce the text pieces from which list rows and service paths are assembled.
 */
#include "windows/InfoControls.h"

#include "common/IntToString.h"

#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdio>

QString InfoText(const char* utf8) { return QString::fromUtf8(utf8); }

TPanel* RaisedButton(QWidget* parent, const char* caption, const char* hint) {
  auto* button = new TPanel(parent, InfoText(caption));
  button->SetBevel(TPanel::Bevel::Raised);
  button->SetHint(InfoText(hint));
  button->SetKeyActivated(true);
  return button;
}

void PanelMouseDown(TPanel* panel, Qt::MouseButton button) {
  // Only the left button changes the bevel, so a right-click leaves the button looking raised.
  if (button == Qt::LeftButton) panel->SetBevel(TPanel::Bevel::Lowered);
}

void PanelMouseUp(TPanel* panel, Qt::MouseButton button) {
  if (button == Qt::LeftButton) panel->SetBevel(TPanel::Bevel::Raised);
}

void LowerWhilePressed(TPanel* panel) {
  panel->SetOnMouseDown([panel](Qt::MouseButton button) { PanelMouseDown(panel, button); });
  panel->SetOnMouseUp([panel](Qt::MouseButton button) { PanelMouseUp(panel, button); });
}

TPanel* LinkLabel(QWidget* parent, const char* caption) {
  auto* label = new TPanel(parent, InfoText(caption));
  label->SetFontColor(Qt::blue);
  label->SetPixelSize(11);
  label->SetKeyActivated(true);
  // The underline and hand cursor are set on enter and undone on leave, so the label looks plain
  // whenever the mouse is elsewhere.
  label->SetOnMouseEnter([label] {
    label->setCursor(Qt::PointingHandCursor);
    label->SetUnderline(true);
  });
  label->SetOnMouseLeave([label] {
    label->unsetCursor();
    label->SetUnderline(false);
  });
  return label;
}

QHBoxLayout* GridWithLabelRow(TTabSheet* page, QWidget* top, TStringGrid* grid, TPanel* labelRow) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (top) layout->addWidget(top);
  layout->addWidget(grid, 1);
  // The label row has a fixed 12 pixels, so the grid's stretch of 1 takes every other pixel of the
  // page.
  labelRow->setFixedHeight(12);
  layout->addWidget(labelRow);
  auto* row = new QHBoxLayout(labelRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  return row;
}

void KeepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  // Without this, a hidden label would collapse and the labels beside it in the row would shift.
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

QVBoxLayout* FillingLayout(QWidget* parent) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

TStringGrid* ListGrid(TTabSheet* page, const char* hint) {
  auto* grid = new TStringGrid(page, 1);
  grid->SetHint(InfoText(hint));
  FillingLayout(page)->addWidget(grid);
  return grid;
}

QString InfoDateText(int month, int day, int hour, int minute) {
  char text[48];
  // Each field is padded to two digits, e.g. 3, 5, 14, 7 gives "03月05日14時07分" plus a trailing
  // space so a title can follow; the multi-byte text needs about 22 bytes of the 48.
  std::snprintf(text, sizeof text, "%02d月%02d日%02d時%02d分 ", month, day, hour, minute);
  return InfoText(text);
}

QString InfoDateText(const jubo::DateTime& date) { return InfoDateText(date.month, date.day, date.hour, date.minute); }

std::string InfoNumber(int value) { return IntToStdString(value); }
