/*
 * Implements the log browser, a top-level window whose one tab shows stored footprints grouped by
 * date range, by visit count range or by person. BuildCategoryList fills the left list with
 * categories and keeps a parallel vector (timeDistances, countDistances or personIds) in step with
 * it. ListBox_FootprintTypeListClick indexes that vector to query the footprint table, fills the
 * table model, and sorts it through ChainOf and CompareBy. In date grouping, selecting a table row
 * lists that user's visit times in the detail list. A right click or the menu key opens a menu
 * that opens the user's pages through the main form. The controls are built on the first show or
 * colour change, and the export button appends the shown rows as Shift-JIS text to a file,
 * replacing the file as a whole.
 */
#include "windows/LogBrowserUnit.h"

#include "components/WorkArea.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ExceptionDisplay.h"
#include "platform/LinkTarget.h"
#include "platform/UiServices.h"
#include "service/http/ServiceHost.h"
#include "service/pages/MyJubo.h"
#include "service/tables/Database.h"
#include "service/tables/FootprintQueries.h"
#include "service/tables/FootprintTable.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "state/OptionContainerUnit.h"
#include "windows/Colors.h"
#include "windows/FileDialog.h"
#include "windows/FocusMark.h"
#include "windows/FootprintListModel.h"
#include "windows/FormFont.h"
#include "windows/WindowPlacement.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <system_error>

// The log browser window; its destructor clears this when it is that window.
TForm_LogBrowser* Form_LogBrowser = nullptr;

namespace {

constexpr const char* kNothingToExportTitle = "確認";
constexpr const char* kNothingToExport =
    "書き出す項目がありません。\nリストに何か表示されている状態で書き出しボタンを押してください。";
constexpr const char* kExportErrorTitle = "エラー";
constexpr const char* kExportError = "ファイル書き出し中にエラーが発生したため、書き出し処理を中止しました。";
// Every visit of one user, newest first; the single parameter is the user id.
constexpr const wchar_t* kVisitTimesSql = L"SELECT date_time FROM jubo_footprint WHERE user_id = ? ORDER BY date_time DESC;";

// The keys a footprint row can be compared on; ChainOf orders them for each column.
enum class Key { Id, Name, Time, Count };

// The leading decimal digits of text as a number; text without digits gives 0, so such ids sort as
// 0.
long long Number(const std::wstring& text) { return std::wcstoll(text.c_str(), nullptr, 10); }

// The sub-item at index, or a shared empty string when the row has fewer, so short rows compare as
// empty names, counts of 0 or empty times.
const std::wstring& SubItem(const jubo::ListItem& item, std::size_t index) {
  static const std::wstring empty;
  return index < item.subItems.size() ? item.subItems[index] : empty;
}

// Collapses any difference to -1, 0 or 1, so a comparer can negate it for a descending step.
int Sign(long long difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

int CompareText(const std::wstring& a, const std::wstring& b) { return Sign(a.compare(b)); }

// Names compare as the user's locale orders them, without case.
int CompareName(const std::wstring& a, const std::wstring& b) {
  // Equal text needs no collation.
  if (a == b) return 0;
  // Built once, on the first call, with the locale current at that time; later calls reuse it.
  static const QCollator collator = [] {
    QCollator made;
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
  }();
  return Sign(collator.compare(QString::fromStdWString(a), QString::fromStdWString(b)));
}

// Shift-JIS bytes; a character it cannot hold becomes "?".
std::string ShiftJis(const std::wstring& text) {
  std::string bytes;
  // The whole text is converted at once when every character fits; only on failure is it encoded
  // one character at a time.
  if (platform::EncodeCodePage(platform::kCodePageShiftJis, text, bytes)) return bytes;
  // Drops anything the failed conversion left before the per-character pass.
  bytes.clear();
  for (const wchar_t character : text) {
    std::string one;
    bytes += platform::EncodeCodePage(platform::kCodePageShiftJis, std::wstring_view(&character, 1), one) ? one : "?";
  }
  return bytes;
}

// The current day at hour 0 and minute 0, the start that the day ranges count from.
jubo::DateTime Today() {
  jubo::DateTime today;
  today.FromTDateTime(platform::Now());
  today.hour = 0;
  today.minute = 0;
  return today;
}

// Takes day by value, so the caller's date stays as it was; a negative count goes back in time.
jubo::DateTime DaysFrom(jubo::DateTime day, int days) {
  day.AddDays(days);
  return day;
}

// The year and month of a visit id; year 0 when it has none.
std::pair<int, int> MonthOfId(const std::wstring& id) {
  jubo::DateTime date;
  // An id that does not parse gives year 0, which BuildCategoryList reads as no months; month 1 is
  // only a filler.
  if (!date.Parse(id)) return {0, 1};
  date.Normalize();
  return {date.year, date.month};
}

}  // namespace

// A separate top-level window (Qt::Window) even with a parent; its controls are built later by
// BuildControls, not here.
TForm_LogBrowser::TForm_LogBrowser(windows::IMainFormServices& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Window), mainForm_(mainForm) {
  setWindowTitle(QStringLiteral("ログブラウザ"));
  setFont(windows::ProportionalGothic(12));
  resize(702, 547);
  new components::WorkAreaGuard(*this);  // opens inside the work area, whole
}

TForm_LogBrowser::~TForm_LogBrowser() {
  if (Form_LogBrowser == this) Form_LogBrowser = nullptr;
}

// Builds the controls before the first show so that every show finds them; after the first time,
// BuildControls returns at once.
void TForm_LogBrowser::setVisible(bool visible) {
  if (visible) BuildControls();
  QWidget::setVisible(visible);
}

void TForm_LogBrowser::BuildControls() {
  // PageControl_All marks the controls as built; ApplyColorScheme calls this too and may run
  // before any show.
  if (PageControl_All) return;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  PageControl_All = new QTabWidget(this);
  PageControl_All->setDocumentMode(true);
  outer->addWidget(PageControl_All);
  TabSheet_Footprint = new QWidget;
  PageControl_All->addTab(TabSheet_Footprint, QStringLiteral("足あと"));
  auto* page = new QVBoxLayout(TabSheet_Footprint);
  page->setContentsMargins(0, 0, 0, 0);
  Panel_FootprintAll = new QFrame(TabSheet_Footprint);
  page->addWidget(Panel_FootprintAll);
  auto* all = new QVBoxLayout(Panel_FootprintAll);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);

  // A fixed 33-pixel bar holding the grouping combo, the filter combo and the export button,
  // pushed left by the trailing stretch.
  Panel_FootprintMenu = new QFrame(Panel_FootprintAll);
  Panel_FootprintMenu->setFixedHeight(33);
  auto* menu = new QHBoxLayout(Panel_FootprintMenu);
  menu->setContentsMargins(4, 4, 4, 4);
  ComboBox_FootprintType = new QComboBox(Panel_FootprintMenu);
  // The item order is the mode number: ComboBox_FootprintTypeSelect hands the current index
  // straight to SetGroupingMode.
  ComboBox_FootprintType->addItems({QStringLiteral("日付"), QStringLiteral("カウント"), QStringLiteral("人")});
  ComboBox_FootprintFilter = new QComboBox(Panel_FootprintMenu);
  // The filter index, 0 to 2, is passed to the footprint queries as it is.
  ComboBox_FootprintFilter->addItems(
      {QStringLiteral("すべて表示"), QStringLiteral("マイジュのみ表示"), QStringLiteral("マイジュ以外を表示")});
  Button_ExportFPLogs = new QPushButton(QStringLiteral("足あとを書き出す"), Panel_FootprintMenu);
  menu->addWidget(ComboBox_FootprintType);
  menu->addWidget(ComboBox_FootprintFilter);
  menu->addWidget(Button_ExportFPLogs);
  menu->addStretch(1);
  all->addWidget(Panel_FootprintMenu);

  // The category list sits on the left, then a second splitter holds the table and the detail
  // list; collapsing is off, so no pane can be dragged to nothing.
  Splitter_Left = new QSplitter(Qt::Horizontal, Panel_FootprintAll);
  Splitter_Left->setChildrenCollapsible(false);
  Panel_FootprintLeft = new QFrame(Splitter_Left);
  auto* left = new QVBoxLayout(Panel_FootprintLeft);
  left->setContentsMargins(0, 0, 0, 0);
  ListBox_FootprintTypeList = new QListWidget(Panel_FootprintLeft);
  left->addWidget(ListBox_FootprintTypeList);
  Splitter_Detail = new QSplitter(Qt::Horizontal, Splitter_Left);
  Splitter_Detail->setChildrenCollapsible(false);
  Panel_FootprintContent = new QFrame(Splitter_Detail);
  auto* content = new QVBoxLayout(Panel_FootprintContent);
  content->setContentsMargins(0, 0, 0, 0);
  ListView_Footprint = new QTreeView(Panel_FootprintContent);
  FootprintRows = new TFootprintListModel(this);
  ListView_Footprint->setModel(FootprintRows);
  ListView_Footprint->setRootIsDecorated(false);
  ListView_Footprint->setItemsExpandable(false);
  ListView_Footprint->setUniformRowHeights(true);
  ListView_Footprint->setAllColumnsShowFocus(true);
  ListView_Footprint->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Footprint->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Footprint->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_Footprint->header()->setSectionsClickable(true);
  ListView_Footprint->header()->setSectionsMovable(false);
  ListView_Footprint->header()->setStretchLastSection(false);
  content->addWidget(ListView_Footprint);
  Panel_FPDetail = new QFrame(Splitter_Detail);
  auto* detail = new QVBoxLayout(Panel_FPDetail);
  detail->setContentsMargins(0, 0, 0, 0);
  ListBox_FPDetail = new QListWidget(Panel_FPDetail);
  detail->addWidget(ListBox_FPDetail);
  // The initial sizes add up to the window's width, 153 + 549 = 702, and 398 + 151 = 549 in the
  // detail splitter; the stretch factors give extra width to the table side.
  Splitter_Left->setSizes({153, 549});
  Splitter_Detail->setSizes({398, 151});
  Splitter_Left->setStretchFactor(1, 1);
  Splitter_Detail->setStretchFactor(0, 1);
  all->addWidget(Splitter_Left, 1);

  // One menu serves both lists; PopupMenu_ShowJubo's actions open the chosen user's pages.
  PopupMenu_ShowJubo = new QMenu(this);
  const std::pair<const char*, void (TForm_LogBrowser::*)()> items[] = {
      {"トップページを開く(&T)", &TForm_LogBrowser::MI_OpenTopClick},
      {"写真一覧を開く(&S)", &TForm_LogBrowser::MI_OpenPhotoListClick},
      {"マイジュ一覧を開く(&M)", &TForm_LogBrowser::MI_OpenMyJuboClick},
      {"コミュニティー一覧を開く(&C)", &TForm_LogBrowser::MI_OpenCommunityClick},
      {"日記一覧を開く(&D)", &TForm_LogBrowser::MI_OpenDiaryClick},
      {"フォトアルバム一覧を開く(&P)", &TForm_LogBrowser::MI_OpenPhotoAlbumClick},
      {"レビュー一覧を開く(&R)", &TForm_LogBrowser::MI_OpenReviewClick},
      {"紹介文一覧を開く(&I)", &TForm_LogBrowser::MI_OpenInfoClick},
      {"最近のコメント一覧を開く(&A)", &TForm_LogBrowser::MI_OpenCommentClick},
  };
  for (const auto& [caption, handler] : items) {
    // A copy of the member pointer for the lambda to capture; each action runs its handler through
    // platform::RunHandler, as every handler here does.
    const auto click = handler;
    connect(PopupMenu_ShowJubo->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
            [this, click] { platform::RunHandler([this, click] { (this->*click)(); }); });
  }

  connect(ComboBox_FootprintType, &QComboBox::activated, this,
          [this] { platform::RunHandler([this] { ComboBox_FootprintTypeSelect(); }); });
  connect(ComboBox_FootprintFilter, &QComboBox::activated, this,
          [this] { platform::RunHandler([this] { ComboBox_FootprintFilterSelect(); }); });
  connect(Button_ExportFPLogs, &QPushButton::clicked, this,
          [this] { platform::RunHandler([this] { Button_ExportFPLogsClick(); }); });
  // On the change of selection, which keys and the mouse both make: a mouse press makes the row
  // current before it selects it, so the change of the current row comes too early for a click.
  connect(ListBox_FootprintTypeList, &QListWidget::itemSelectionChanged, this, [this] {
    // building_ is set while BuildCategoryList clears and refills the list, so those selection
    // changes load nothing.
    if (!building_) platform::RunHandler([this] { ListBox_FootprintTypeListClick(); });
  });
  connect(ListView_Footprint->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { platform::RunHandler([this, column] { ListView_FootprintColumnClick(column); }); });
  // A new selection names the row to detail; a change that only deselects clears the detail
  // through the false branch.
  connect(ListView_Footprint->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            platform::RunHandler([&] {
              if (!selected.indexes().isEmpty()) {
                ListView_FootprintSelectItem(selected.indexes().first().row(), true);
              } else if (!deselected.indexes().isEmpty()) {
                ListView_FootprintSelectItem(deselected.indexes().first().row(), false);
              }
            });
          });
  // The viewport filters catch the mouse: a right-button release on the categories and a
  // right-button press on the table.
  ListBox_FootprintTypeList->viewport()->installEventFilter(this);
  ListView_Footprint->viewport()->installEventFilter(this);
  // The menu key and Shift+F10 reach the lists themselves.
  ListBox_FootprintTypeList->installEventFilter(this);
  ListView_Footprint->installEventFilter(this);

  // Starts in date grouping with no filter; the setters below set the fields too, because
  // setCurrentIndex does not emit activated.
  ComboBox_FootprintType->setCurrentIndex(kByDate);
  ComboBox_FootprintFilter->setCurrentIndex(0);
  SetGroupingMode(kByDate);
  SetFilter(0);
  SetupColumns();
  ResetSortDirections();
  // Window colour 0 stays until FormShow applies the option's colour.
  ApplyColorScheme(0);
}

void TForm_LogBrowser::SetFilter(int value) {
  // An out-of-range value is ignored, so filter keeps its last valid value.
  if (value >= 0 && value <= 2) filter = value;
}

void TForm_LogBrowser::SetGroupingMode(int value) {
  // A value outside kByDate..kByPerson leaves the mode as it was.
  if (value >= kByDate && value <= kByPerson) groupingMode = value;
}

void TForm_LogBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every show, whether spontaneous or not, moves the window clear of the main form's alert popup.
  windows::PlaceClearOfPopup(*this, mainForm_.AlertPopupRoom(*this));
  // Only a show the program asks for rebuilds the lists; a show that the window system makes, as
  // when it restores a minimised window, does not.
  if (!event->spontaneous()) platform::RunHandler([this] { FormShow(); });
}

void TForm_LogBrowser::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) platform::RunHandler([this] { FormHide(); });
}

void TForm_LogBrowser::FormShow() {
  // Without an option container the colour scheme is 0.
  ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
  BuildCategoryList();  // sets the columns up as well
  // After the rebuild no category is current, and the sort directions start from their defaults.
  ResetSortDirections();
}

void TForm_LogBrowser::FormHide() {
  // Nothing to undo: the window keeps its taskbar entry as any top-level window does.
}

void TForm_LogBrowser::ComboBox_FootprintTypeSelect() {
  // -1 means no item is chosen; the mode then stays as it was.
  if (ComboBox_FootprintType->currentIndex() < 0) return;
  SetGroupingMode(ComboBox_FootprintType->currentIndex());
  BuildCategoryList();
}

void TForm_LogBrowser::ComboBox_FootprintFilterSelect() {
  if (ComboBox_FootprintFilter->currentIndex() < 0) return;
  SetFilter(ComboBox_FootprintFilter->currentIndex());
  BuildCategoryList();
}

void TForm_LogBrowser::SetupColumns() {
  using Column = TFootprintListModel::Column;
  const Qt::Alignment right = Qt::AlignRight;
  const Qt::Alignment left = Qt::AlignLeft;
  std::vector<Column> columns;
  switch (groupingMode) {
    case kByDate:
      columns = {{QStringLiteral("ID"), 100, right}, {QStringLiteral("名前"), 100, left},
                 {QStringLiteral("日時"), 150, right}};
      break;
    case kByCount:
      columns = {{QStringLiteral("ID"), 100, right}, {QStringLiteral("名前"), 100, left},
                 {QStringLiteral("カウント"), 100, right}};
      break;
    default: columns = {{QStringLiteral("日時"), 150, right}}; break;
  }
  FootprintRows->SetColumns(columns);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    ListView_Footprint->setColumnWidth(static_cast<int>(i), columns[i].width);
  }
  // The visit detail is shown only in date grouping, and it is emptied on every column change
  // since it belonged to the old rows.
  Panel_FPDetail->setVisible(groupingMode == kByDate);
  ListBox_FPDetail->clear();
}

void TForm_LogBrowser::BuildCategoryList() {
  // Columns come first, since the rows listed next follow the new grouping.
  SetupColumns();
  // Clearing raises a selection change; building_ keeps it from loading rows.
  building_ = true;
  ListBox_FootprintTypeList->clear();
  building_ = false;
  // The three vectors run in step with the list's rows: row i picks entry i of the vector the
  // grouping uses.
  timeDistances.clear();
  countDistances.clear();
  personIds.clear();
  QStringList entries;

  if (groupingMode == kByDate) {
    const jubo::DateTime today = Today();
    const jubo::DateTime tomorrow = DaysFrom(today, 1);
    // Four fixed ranges, each given as a start day and an end day: today to tomorrow, yesterday to
    // today, and three and seven days back to tomorrow; the captions are in the same order.
    timeDistances = {{today, tomorrow}, {DaysFrom(today, -1), today}, {DaysFrom(today, -3), tomorrow},
                     {DaysFrom(today, -7), tomorrow}};
    entries = {QStringLiteral("今日"), QStringLiteral("昨日"), QStringLiteral("最近の3日間"),
               QStringLiteral("ここ1週間")};
    std::wstring oldestId, newestId;
    // The oldest and newest visit ids; MonthOfId reads a year and a month out of each.
    jubo::FootprintTable::GetOldestId(oldestId);
    jubo::FootprintTable::GetNewestId(newestId);
    const auto [oldestYear, oldestMonth] = MonthOfId(oldestId);
    auto [year, month] = MonthOfId(newestId);
    // From the newest month back to the oldest, compared as (year, month): a pair of ids in
    // the wrong order gives no months instead of a walk without end.
    if (oldestYear != 0) {
      while (std::pair(year, month) >= std::pair(oldestYear, oldestMonth)) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "%04d年 %02d月", year, month);
        entries << QString::fromUtf8(caption);
        // With the newest visit in month 2 of year Y and the oldest in month 11 of Y-1, this gives
        // four captions, months 2 and 1 of Y and then 12 and 11 of Y-1, each paired with the span
        // from its first day to the next month's first day.
        const jubo::DateTime from(year, month, 1, 0, 0);
        // December's range ends on the first of January of the next year.
        const jubo::DateTime to = month == 12 ? jubo::DateTime(year + 1, 1, 1, 0, 0)
                                              : jubo::DateTime(year, month + 1, 1, 0, 0);
        timeDistances.push_back({from, to});
        // Month 1 steps back to month 12 of the year before.
        if (--month == 0) {
          month = 12;
          --year;
        }
      }
    }
  } else if (groupingMode == kByCount) {
    // most stays 0 when there are no footprints, which gives no entries.
    std::int32_t most = 0;
    jubo::FootprintTable::GetMaxVisitCount(most);
    if (most != 0) {
      entries << QStringLiteral("1");
      countDistances.push_back({1, 1});
      // After the single-visit row the ranges grow tenfold: a maximum of 57 visits gives the rows
      // 1, 2 ～ 10 and 11 ～ 100, and the loop stops when lower reaches 101.
      long long lower = 2;
      long long upper = 10;
      while (lower <= most) {
        entries << QStringLiteral("%1 ～ %2").arg(lower).arg(upper);
        // The bounds are long long so that upper can pass INT32_MAX without overflowing; the
        // stored maximum is clamped to INT32_MAX.
        countDistances.push_back({static_cast<int>(lower), static_cast<int>(std::min<long long>(upper, INT32_MAX))});
        lower = upper + 1;
        upper *= 10;
      }
    }
  } else {
    std::vector<jubo::MyJubo> visitors;
    // One row for each visitor the filter allows; the user id is kept beside the nickname for the
    // visit queries.
    jubo::FootprintTable::ReadVisitors(visitors, static_cast<std::uint8_t>(filter));
    for (const jubo::MyJubo& visitor : visitors) {
      entries << QString::fromStdWString(visitor.nickname);
      personIds.push_back(static_cast<std::uint32_t>(visitor.userId));
    }
  }
  building_ = true;
  ListBox_FootprintTypeList->addItems(entries);  // plain text: names come from the service
  // No row is current, so nothing is loaded until the user picks a category.
  ListBox_FootprintTypeList->setCurrentRow(-1);
  building_ = false;
}

// The defaults sort ids, times and counts descending and names ascending.
void TForm_LogBrowser::ResetSortDirections() {
  dateIdDescending = true;
  dateNameDescending = false;
  dateDateDescending = true;
  countIdDescending = true;
  countNameDescending = false;
  countCountDescending = true;
  personDateDescending = true;
}

void TForm_LogBrowser::ListBox_FootprintTypeListClick() {
  // Any category change, even one that ends with nothing selected, resets the columns, clears the
  // detail and restores the default directions.
  SetupColumns();
  ResetSortDirections();
  const int index = ListBox_FootprintTypeList->currentRow();
  // A deselection lists nothing; a row past the end of its vector is skipped in the switch below.
  if (index < 0 || !ListBox_FootprintTypeList->currentItem() || !ListBox_FootprintTypeList->currentItem()->isSelected())
    return;
  const auto at = static_cast<std::size_t>(index);
  jubo::ListItems rows;
  switch (groupingMode) {
    case kByDate:
      if (at >= timeDistances.size()) return;
      jubo::FootprintTable::ListByDate(timeDistances[at].from, timeDistances[at].to,
                                       static_cast<std::uint8_t>(filter), rows);
      break;
    case kByCount:
      if (at >= countDistances.size()) return;
      jubo::FootprintTable::ListByCount(countDistances[at].min, countDistances[at].max,
                                        static_cast<std::uint8_t>(filter), rows);
      break;
    default:
      if (at >= personIds.size()) return;
      ListVisitTimes(personIds[at], rows);
      break;
  }
  FootprintRows->SetRows(std::move(rows));
  // Column 2 is the time in date grouping and the count in count grouping, so a load shows the
  // newest or the highest first; person grouping ignores the column.
  SortBy(groupingMode == kByPerson ? 0 : 2);
}

void TForm_LogBrowser::ListVisitTimes(std::uint32_t userId, jubo::ListItems& rows) {
  // Opened outside the try, so only query failures are caught here, and a failure to open reaches
  // the caller.
  jubo::CDatabaseConnection connection;  // a file that cannot be opened is reported by the caller's handler
  try {
    // Without the footprint table there are no rows.
    if (!jubo::FootprintTable::Exists(connection)) return;
    sqlite3plus::SqliteStatementPtr statement = connection.prepare(kVisitTimesSql);
    statement->bindInt(1, static_cast<std::int32_t>(userId));
    sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
    while (cursor->next()) {
      jubo::ListItem row;
      // Only the caption, the visit's date_time text, is filled; person rows show it and sort on
      // it as text.
      row.caption = cursor->valueAsStr(0);
      rows.push_back(std::move(row));
    }
  } catch (const sqlite3plus::QueryException&) {
    // What was read stays.
  }
}

// The detail list's lines: the number of visits, a rule, then each visit time, newest first.
void TForm_LogBrowser::ShowVisitDetail(std::uint32_t userId, std::vector<std::wstring>& lines) {
  jubo::ListItems visits;
  ListVisitTimes(userId, visits);
  lines.clear();
  lines.push_back(L"足あとの数 : " + std::to_wstring(visits.size()));
  lines.push_back(L"-----------------");
  // The captions are moved out, as visits is not used after this.
  for (jubo::ListItem& visit : visits) lines.push_back(std::move(visit.caption));
}

void TForm_LogBrowser::ListView_FootprintSelectItem(int row, bool selected) {
  // Cleared first, so a deselection or an out-of-range row leaves the detail empty.
  ListBox_FPDetail->clear();
  if (!selected || row < 0 || row >= FootprintRows->rowCount()) return;
  std::vector<std::wstring> lines;
  // A row's data holds the visitor's user id.
  ShowVisitDetail(static_cast<std::uint32_t>(FootprintRows->Row(row).data), lines);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::wstring& line : lines) texts << QString::fromStdWString(line);
  ListBox_FPDetail->addItems(texts);
}

namespace {

// The keys a column sorts by, first to last, each with its column's direction.
struct SortStep {
  Key key;
  bool descending;
};
using SortChain = std::array<SortStep, 3>;

// The clicked column's key comes first, and the others break ties; each step keeps its own
// column's direction, so after an id sort a tie on name follows the name column's last direction.
SortChain ChainOf(const TForm_LogBrowser& browser, int column) {
  if (browser.groupingMode == TForm_LogBrowser::kByDate) {
    const SortStep id{Key::Id, browser.dateIdDescending}, name{Key::Name, browser.dateNameDescending},
        time{Key::Time, browser.dateDateDescending};
    return column == 0 ? SortChain{id, name, time} : column == 1 ? SortChain{name, time, id} : SortChain{time, name, id};
  }
  if (browser.groupingMode == TForm_LogBrowser::kByCount) {
    const SortStep id{Key::Id, browser.countIdDescending}, name{Key::Name, browser.countNameDescending},
        count{Key::Count, browser.countCountDescending};
    return column == 0 ? SortChain{id, name, count} : column == 1 ? SortChain{name, count, id}
                                                                   : SortChain{count, name, id};
  }
  // A person's rows have only the time column, so every step uses the same key.
  const SortStep time{Key::Time, browser.personDateDescending};
  return SortChain{time, time, time};
}

// The first step whose key differs decides, and a descending step negates its result; rows equal
// on all three keys give 0.
int CompareBy(const SortChain& chain, bool personRows, const jubo::ListItem& a, const jubo::ListItem& b) {
  for (const SortStep& step : chain) {
    int result = 0;
    switch (step.key) {
      // Ids compare as numbers, so 9 sorts before 10, where text order would put 10 first.
      case Key::Id: result = Sign(Number(a.caption) - Number(b.caption)); break;
      case Key::Count: result = Sign(Number(SubItem(a, 1)) - Number(SubItem(b, 1))); break;
      case Key::Name: result = CompareName(SubItem(a, 0), SubItem(b, 0)); break;
      case Key::Time:
        // "%04d/%02d/%02d %02d:%02d": the text order is the time order.
        result = personRows ? CompareText(a.caption, b.caption) : CompareText(SubItem(a, 1), SubItem(b, 1));
        break;
    }
    if (result != 0) return step.descending ? -result : result;
  }
  return 0;
}

}  // namespace

// Uses the same chain and comparer as SortBy for the given column.
int TForm_LogBrowser::ListView_FootprintCompare(const jubo::ListItem& a, const jubo::ListItem& b, int column) const {
  return CompareBy(ChainOf(*this, column), groupingMode == kByPerson, a, b);
}

void TForm_LogBrowser::SortBy(int column) {
  const SortChain chain = ChainOf(*this, column);
  const bool personRows = groupingMode == kByPerson;
  FootprintRows->Sort([&chain, personRows](const jubo::ListItem& a, const jubo::ListItem& b) {
    return CompareBy(chain, personRows, a, b);
  });
}

// A click flips the clicked column's direction before sorting. Right after a load, which sorts
// dates newest first, a click on the date column gives oldest first.
void TForm_LogBrowser::ListView_FootprintColumnClick(int column) {
  bool* flag = nullptr;
  if (groupingMode == kByDate) {
    // Any column past 1 uses the third flag.
    flag = column == 0 ? &dateIdDescending : column == 1 ? &dateNameDescending : &dateDateDescending;
  } else if (groupingMode == kByCount) {
    flag = column == 0 ? &countIdDescending : column == 1 ? &countNameDescending : &countCountDescending;
  } else {
    flag = &personDateDescending;
  }
  *flag = !*flag;
  SortBy(column);
}

bool TForm_LogBrowser::eventFilter(QObject* watched, QEvent* event) {
  // categories tells ListMenuKey which list the menu key came from.
  const bool categories = watched == ListBox_FootprintTypeList;
  if ((categories || watched == ListView_Footprint) && event->type() == QEvent::KeyPress &&
      windows::IsMenuKey(*static_cast<QKeyEvent*>(event))) {
    platform::RunHandler([this, categories] { ListMenuKey(categories); });
    // The menu key is consumed, so the list does nothing more with it.
    return true;
  }
  if (watched == ListBox_FootprintTypeList->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    // The release is passed on after the handler, so the list still handles it.
    platform::RunHandler([this, button] { ListBox_FootprintTypeListMouseUp(button); });
  } else if (watched == ListView_Footprint->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      // The row under the mouse is selected first, as a left click would.
      const QModelIndex index = ListView_Footprint->indexAt(mouse->position().toPoint());
      // In single selection, setCurrentIndex selects the row too, which updates the visit detail
      // before the menu opens.
      if (index.isValid()) ListView_Footprint->setCurrentIndex(index);
      platform::RunHandler([this] { ListView_FootprintMouseDown(Qt::RightButton); });
      // Consumed, so the view does not also handle the press as its own.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm_LogBrowser::ListBox_FootprintTypeListMouseUp(Qt::MouseButton button) {
  // The category list has a menu only in person grouping, where its rows are people.
  if (button == Qt::RightButton && groupingMode == kByPerson) PopupMenuAtCursor(true);
}

void TForm_LogBrowser::ListView_FootprintMouseDown(Qt::MouseButton button) {
  // The table has a menu only in date and count grouping, where its rows are people.
  if (button == Qt::RightButton && (groupingMode == kByDate || groupingMode == kByCount)) PopupMenuAtCursor(false);
}

void TForm_LogBrowser::ListMenuKey(bool fromCategoryList) {
  // The list's menu where its right button would open it, below the current row.
  if (fromCategoryList ? groupingMode != kByPerson : groupingMode == kByPerson) return;
  QAbstractItemView* list =
      fromCategoryList ? static_cast<QAbstractItemView*>(ListBox_FootprintTypeList) : ListView_Footprint;
  // The current row clipped to the visible area; a row scrolled out of view, or no current row,
  // gives an empty rect, and the menu then opens at the viewport's top-left corner.
  const QRect row = list->visualRect(list->currentIndex()) & list->viewport()->rect();
  // Otherwise the menu opens half a row height right of the row's bottom-left corner: a 20-pixel
  // row gives 10 pixels in.
  const QPoint at = row.isEmpty() ? QPoint(0, 0) : row.bottomLeft() + QPoint(row.height() / 2, 0);
  PopupMenuAt(fromCategoryList, list->viewport()->mapToGlobal(at));
}

void TForm_LogBrowser::PopupMenuAtCursor(bool fromCategoryList) { PopupMenuAt(fromCategoryList, QCursor::pos()); }

void TForm_LogBrowser::PopupMenuAt(bool fromCategoryList, const QPoint& at) {
  menuFromCategoryList_ = fromCategoryList;
  activateWindow();
  raise();
  PopupMenu_ShowJubo->popup(at);
}

void TForm_LogBrowser::OpenUserPage(const char* pagePrefix) {
  // -1 is never sent: every path that finds no id returns first.
  long long userId = -1;
  // In person grouping the id comes from the selected category; otherwise it comes from the first
  // selected table row's data.
  if (groupingMode == kByPerson) {
    const int index = ListBox_FootprintTypeList->currentRow();
    if (index < 0 || static_cast<std::size_t>(index) >= personIds.size() ||
        !ListBox_FootprintTypeList->currentItem()->isSelected()) {
      return;
    }
    userId = personIds[static_cast<std::size_t>(index)];
  } else {
    const QModelIndexList rows = ListView_Footprint->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    userId = static_cast<std::uint32_t>(FootprintRows->Row(rows.first().row()).data);
  }
  // The address is the service site, the page's path and query prefix, and the decimal id, opened
  // through the main form.
  mainForm_.OpenURL(jubo::ServiceSite() + pagePrefix + std::to_string(userId));
}

void TForm_LogBrowser::MI_OpenTopClick() { OpenUserPage("/show_friend.pl?id="); }
void TForm_LogBrowser::MI_OpenPhotoListClick() { OpenUserPage("/show_photo.pl?id="); }
void TForm_LogBrowser::MI_OpenMyJuboClick() { OpenUserPage("/list_friend.pl?id="); }
void TForm_LogBrowser::MI_OpenCommunityClick() { OpenUserPage("/list_community.pl?id="); }
void TForm_LogBrowser::MI_OpenDiaryClick() { OpenUserPage("/list_diary.pl?id="); }
void TForm_LogBrowser::MI_OpenPhotoAlbumClick() { OpenUserPage("/list_album.pl?id="); }
void TForm_LogBrowser::MI_OpenReviewClick() { OpenUserPage("/list_review.pl?id="); }
void TForm_LogBrowser::MI_OpenInfoClick() { OpenUserPage("/show_intro.pl?id="); }
void TForm_LogBrowser::MI_OpenCommentClick() { OpenUserPage("/list_comment.pl?id="); }

// One line for each model row: the sub-items from last to first, each followed by a tab, then the
// caption. A date row with sub-items name and time writes time, tab, name, tab, id.
std::string TForm_LogBrowser::ExportText() const {
  std::string text;
  for (const jubo::ListItem& row : FootprintRows->Rows()) {
    std::wstring line;
    for (auto sub = row.subItems.rbegin(); sub != row.subItems.rend(); ++sub) {
      line += *sub;
      line += L'\t';
    }
    line += row.caption;
    line += L'\n';
    text += ShiftJis(line);
  }
  return text;
}

QFileDialog* TForm_LogBrowser::ExportFileDialog() {
  // Made once and kept, so every later export opens the same dialog.
  if (SaveDialog_Export) return SaveDialog_Export;
  SaveDialog_Export = windows::MakeFileDialog(this, QStringLiteral("テキストファイル (*.txt)"));
  SaveDialog_Export->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_Export->setFileMode(QFileDialog::AnyFile);
  // Appending to an existing file is what the export does: no question about replacing it.
  SaveDialog_Export->setOption(QFileDialog::DontConfirmOverwrite);
  return SaveDialog_Export;
}

void TForm_LogBrowser::Button_ExportFPLogsClick() {
  // An empty table gets a notice and no dialog.
  if (FootprintRows->rowCount() == 0) {
    platform::MessageBox(kNothingToExport, kNothingToExportTitle);
    return;
  }
  QFileDialog* dialog = ExportFileDialog();
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  // The path is the dialog's text as UTF-8 bytes.
  const std::filesystem::path chosen = dialog->selectedFiles().first().toStdString();
  try {
    // Through a link the rows go to the file it names, which is then replaced beside itself.
    const std::filesystem::path path = platform::FinalLinkTarget(chosen);
    // Appended: the old content and the new rows replace the file together, so a failure
    // leaves it as it was.
    std::string content;
    // A new file is created with mode 0600; an existing file keeps its permission bits.
    mode_t mode = 0600;
    struct stat status {};
    // A failing stat is taken as no file, and the content starts empty.
    if (::stat(path.c_str(), &status) == 0) {
      // A directory or any other non-regular file stops the export with the error message.
      if (!S_ISREG(status.st_mode)) throw std::runtime_error("not a file");
      mode = status.st_mode & 07777;
      std::ifstream in(path, std::ios::binary);
      if (!in) throw std::runtime_error("cannot read");
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // A read error stops the export before anything is written.
      if (in.bad()) throw std::runtime_error("cannot read");
    }
    content += ExportText();
    // The old content and the new rows are written as one replacement, with the kept mode.
    platform::WriteFileAtomically(path, content, mode);
  } catch (const std::exception&) {
    // Any failure, from the link lookup to the write, ends with this one message.
    platform::MessageBox(kExportError, kExportErrorTitle);
  }
}

// May run before the first show, so it builds the controls first.
void TForm_LogBrowser::ApplyColorScheme(int windowColor) {
  BuildControls();
  // With system colours the frames and the tab take the button face; otherwise the frames are
  // light and the tab is orange.
  const bool system = UsesSystemColors(windowColor);
  const QColor face = system ? ButtonFaceColor() : BgrColor(kColorLight);
  tabColor = system ? face : BgrColor(kColorOrange);
  // Only the frames and splitters take the face, and they fill their backgrounds with it.
  for (QWidget* widget : std::initializer_list<QWidget*>{this, Panel_FootprintAll, Panel_FootprintLeft, Splitter_Left,
                                                         Panel_FootprintContent, Panel_FootprintMenu, Panel_FPDetail,
                                                         Splitter_Detail}) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, face);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
  }
  // The lists, the table's header and the controls keep their own faces.
  for (QWidget* control : std::initializer_list<QWidget*>{ListBox_FootprintTypeList, ListView_Footprint, ListBox_FPDetail,
                                                           ComboBox_FootprintType, ComboBox_FootprintFilter,
                                                           Button_ExportFPLogs}) {
    QPalette colours = control->palette();
    // Each control gets the application's window colour back, so the face set on its parents does
    // not reach it.
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    control->setPalette(colours);
  }
  // The tab bar's colour follows, through its style sheet.
  ApplyTabColour();
}

void TForm_LogBrowser::ApplyTabColour() {
  // The selected tab in tabColor, the others white.
  PageControl_All->tabBar()->setStyleSheet(
      QStringLiteral("QTabBar::tab { background: white; padding: 4px 12px; border: 1px solid gray; }"
                     "QTabBar::tab:selected { background: %1; }")
          .arg(tabColor.name()));
}
