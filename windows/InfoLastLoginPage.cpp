/*
 * Shows the favourites' last login times one page at a time, in a grid with a name column and a
 * time column. Chosen goes back to page 1 unless a read is pending, then RequestLastLoginList
 * shows a waiting row, starts the read through the main form and disables the three links.
 * OnLastLoginListRead takes the read's result, fills the rows from
 * TempInfoContainer->LastLoginTimes and, once the read has finished, enables the links again.
 * While a read is pending, clicks on rows and links do nothing, and a row whose time reads "5分以内"
 * gets the scheme's pale background.
 */
#include "windows/InfoLastLoginPage.h"

#include "common/IntToString.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/Colors.h"
#include "windows/InfoControls.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QHBoxLayout>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Wide(const std::wstring& text) { return QString::fromStdWString(text); }

}  // namespace

TLastLoginPage::TLastLoginPage(windows::IMainFormServices& mainForm)
    : TInfoPage(Text("時間"), Text("お気に入りからログイン時間を取得して表示します。"), mainForm) {
  StringGrid_LastLoginTime = new TStringGrid(this, 2);
  StringGrid_LastLoginTime->SetHint(Text("最終ログイン時間"));
  Panel_UpdateLastLoginTime = new TPanel(this);
  QHBoxLayout* row = GridWithLabelRow(this, nullptr, StringGrid_LastLoginTime, Panel_UpdateLastLoginTime);
  Label_UpdateLastLoginTimePrev = LinkLabel(Panel_UpdateLastLoginTime, "前を表示");
  Label_UpdateLastLoginTime = LinkLabel(Panel_UpdateLastLoginTime, "一覧更新");
  Label_UpdateLastLoginTimeNext = LinkLabel(Panel_UpdateLastLoginTime, "次を表示");
  Label_UpdateLastLoginTimePrev->setFixedWidth(42);
  Label_UpdateLastLoginTimeNext->setFixedWidth(42);
  row->addWidget(Label_UpdateLastLoginTimePrev);
  row->addWidget(Label_UpdateLastLoginTime, 1);
  row->addWidget(Label_UpdateLastLoginTimeNext);
  SetOnShow([this] { TabSheet_LoginTimeShow(); });
  StringGrid_LastLoginTime->SetOnDrawCell([this](QPainter& painter, int column, int row, const QRect& rect) {
    StringGrid_LastLoginTimeDrawCell(painter, column, row, rect);
  });
  StringGrid_LastLoginTime->SetOnMouseMove([this](int x, int y) { TrackHotRow(StringGrid_LastLoginTime, x, y); });
  StringGrid_LastLoginTime->SetOnMouseUp(
      [this](Qt::MouseButton button, int x, int y) { StringGrid_LastLoginTimeMouseUp(button, x, y); });
  Label_UpdateLastLoginTimePrev->SetOnClick([this] { Label_UpdateLastLoginTimePrevClick(); });
  Label_UpdateLastLoginTime->SetOnClick([this] { Label_UpdateLastLoginTimeClick(); });
  Label_UpdateLastLoginTimeNext->SetOnClick([this] { Label_UpdateLastLoginTimeNextClick(); });
  for (TPanel* label : {Label_UpdateLastLoginTimePrev, Label_UpdateLastLoginTimeNext}) KeepPlaceWhenHidden(label);
}

void TLastLoginPage::Chosen() {
  // A pending read keeps the page it asked for; otherwise choosing the page starts again at page 1
  // with no next page.
  if (!mainForm_.LastLoginPending()) {
    lastLoginPage = 1;
    lastLoginHasNext = false;
  }
  RequestLastLoginList();
}

void TLastLoginPage::ApplyColumnWidths() {
  // The name column takes what the 100-pixel time column leaves: a client width of 300 gives 200
  // and 100.
  StringGrid_LastLoginTime->SetColWidth(0, StringGrid_LastLoginTime->ClientWidth() - 100);
  StringGrid_LastLoginTime->SetColWidth(1, 100);
}

void TLastLoginPage::ShowHeader() { StringGrid_LastLoginTime->setCurrentCell(0, 0); }

void TLastLoginPage::ApplyColors(const ColorScheme& scheme) {
  TInfoPage::ApplyColors(scheme);
  recentLoginColor = scheme.pale;
}

void TLastLoginPage::MouseLeft() {
  TInfoPage::MouseLeft();
  StringGrid_LastLoginTime->SetHint(Text("最終ログイン時間"));
  StringGrid_LastLoginTime->Repaint();
}

void TLastLoginPage::TabSheet_LoginTimeShow() {
  Label_UpdateLastLoginTimePrev->setVisible(lastLoginPage > 1);
  // While a read is pending, lastLoginHasNext may not hold that read's answer yet, so the next
  // link keeps its state.
  if (!mainForm_.LastLoginPending()) Label_UpdateLastLoginTimeNext->setVisible(lastLoginHasNext);
}

void TLastLoginPage::SetLastLoginLabelsEnabled(bool enabled) {
  for (TPanel* label : {Label_UpdateLastLoginTimePrev, Label_UpdateLastLoginTime, Label_UpdateLastLoginTimeNext}) {
    label->setEnabled(enabled);
  }
}

void TLastLoginPage::RequestLastLoginList() {
  TStringGrid* grid = StringGrid_LastLoginTime;
  // The grid stops showing entries, so a click on the waiting row opens nothing.
  SetShowsEntries(grid, false);
  grid->SetRowCount(1);
  grid->SetRow(0, {QString(), Text("リスト取得中")});
  // The waiting text sits in the second column, which spans all but the first 50 pixels.
  grid->SetColWidth(0, 50);
  grid->SetColWidth(1, grid->ClientWidth() - 50);
  grid->Repaint();
  // The links are disabled only when a read actually started; otherwise they keep their state.
  if (mainForm_.StartReadLastLoginTimes(lastLoginPage, lastLoginHasNext)) {
    SetLastLoginLabelsEnabled(false);
  }
}

void TLastLoginPage::OnLastLoginListRead(int result) {
  TStringGrid* grid = StringGrid_LastLoginTime;
  std::vector<QStringList> rows;
  if (result == 1 && TempInfoContainer) {
    for (const jubo::LastLoginTime& login : TempInfoContainer->LastLoginTimes) {
      rows.push_back({Wide(login.name), Wide(login.lastLogin)});
    }
  }
  // Names and times in columns; a text alone across the row.
  const int client = grid->ClientWidth();
  // Error rows and real entries use the name and time layout, so "Error:" lands in the wide
  // column. An empty list or a waiting row puts its text across the row: with a client width of
  // 300, result 1 and no rows, the widths are 50 and 250.
  const bool columns = result == -1 || (result == 1 && !rows.empty());
  grid->SetColWidth(0, columns ? client - 100 : 50);
  grid->SetColWidth(1, columns ? 100 : client - 50);
  ShowListResult(grid, result, rows,
                 {{QString(), Text("誰も登録されていません。")},
                  {Text("Error:"), Text("データ取得失敗")},
                  {QString(), Text("リスト取得中")}});
  Label_UpdateLastLoginTimePrev->setVisible(lastLoginPage > 1);
  // Only a finished read (1 or -1) updates the next link and enables the links; any other result
  // leaves them disabled and waiting.
  if (result == 1 || result == -1) {
    Label_UpdateLastLoginTimeNext->setVisible(lastLoginHasNext);
    SetLastLoginLabelsEnabled(true);
  }
}

QColor TLastLoginPage::LastLoginRowColor(int row) const {
  // This is an exact comparison with the time cell's text; every other row, including the
  // header-less first row, is white.
  return StringGrid_LastLoginTime->Cells(1, row) == Text("5分以内") ? recentLoginColor : QColor(Qt::white);
}

void TLastLoginPage::StringGrid_LastLoginTimeDrawCell(QPainter& painter, int column, int row, const QRect& rect) {
  // Names are drawn in blue, and only the hot row's name cell gets the hot flag; times are black.
  DrawCellText(painter, rect, StringGrid_LastLoginTime->Cells(column, row), LastLoginRowColor(row),
               column == 0 ? QColor(Qt::blue) : QColor(Qt::black), false, column == 0 && row == hotRow);
}

void TLastLoginPage::StringGrid_LastLoginTimeMouseUp(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  int column = -1;
  int row = -1;
  StringGrid_LastLoginTime->MouseToCell(x, y, column, row);
  // A click outside the cells or during a pending read does nothing. OpenEntry also refuses when
  // the grid is not showing entries.
  if (row < 0 || mainForm_.LastLoginPending()) return;
  OpenEntry(StringGrid_LastLoginTime, row);
  // The user action is reported even when OpenEntry found no page to open.
  UserActed();
}

std::string TLastLoginPage::EntryPath(const TStringGrid* /*grid*/, std::size_t row) const {
  // Grid rows map one to one onto LastLoginTimes because OnLastLoginListRead adds them in that
  // order with no header row. The path is empty during a pending read, without a container, past
  // the end, or for a userId of 0.
  if (mainForm_.LastLoginPending() || !TempInfoContainer || row >= TempInfoContainer->LastLoginTimes.size()) return {};
  const int userId = TempInfoContainer->LastLoginTimes[row].userId;
  return userId != 0 ? "/show_friend.pl?id=" + IntToStdString(userId) : std::string();
}

void TLastLoginPage::Label_UpdateLastLoginTimePrevClick() {
  if (mainForm_.LastLoginPending()) return;
  // On page 1 this just reloads page 1.
  if (lastLoginPage > 1) --lastLoginPage;
  RequestLastLoginList();
  UserActed();
}

void TLastLoginPage::Label_UpdateLastLoginTimeNextClick() {
  if (mainForm_.LastLoginPending()) return;
  // Without a next page this reloads the current page.
  if (lastLoginHasNext) ++lastLoginPage;
  RequestLastLoginList();
  UserActed();
}

void TLastLoginPage::Label_UpdateLastLoginTimeClick() {
  if (mainForm_.LastLoginPending()) return;
  RequestLastLoginList();
  UserActed();
}
