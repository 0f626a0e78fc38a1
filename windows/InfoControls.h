#pragma once
// Controls the instant window's parts share: the raised buttons that look pressed while the
// left button is down, the blue link labels, a grid page with a row of labels under it, and
// the one-column lists of the diary and community pages with their texts.
#include "service/text/DateTime.h"

#include <Qt>

#include <string>

class QHBoxLayout;
class QVBoxLayout;
class QString;
class QWidget;
class TPanel;
class TStringGrid;
class TTabSheet;

QString InfoText(const char* utf8);
// Raised buttons and link labels are reached by Tab and clicked by Enter or Space too.
TPanel* RaisedButton(QWidget* parent, const char* caption, const char* hint);
void PanelMouseDown(TPanel* panel, Qt::MouseButton button);
void PanelMouseUp(TPanel* panel, Qt::MouseButton button);
// The panel looks pressed while the left button is down on it.
void LowerWhilePressed(TPanel* panel);
// Blue, 11 pixels, underlined with a hand cursor under the mouse.
TPanel* LinkLabel(QWidget* parent, const char* caption);
// The page's layout: top (when there is one), the grid, and the label row, whose row layout
// is returned.
QHBoxLayout* GridWithLabelRow(TTabSheet* page, QWidget* top, TStringGrid* grid, TPanel* labelRow);
// The label keeps its place in the row when hidden.
void KeepPlaceWhenHidden(QWidget* widget);
// A layout that fills parent with its widgets, no margins, no spacing.
QVBoxLayout* FillingLayout(QWidget* parent);
// A one-column grid filling the page.
TStringGrid* ListGrid(TTabSheet* page, const char* hint);
// "%02d月%02d日%02d時%02d分 " of an entry's date.
QString InfoDateText(int month, int day, int hour, int minute);
QString InfoDateText(const jubo::DateTime& date);
std::string InfoNumber(int value);
