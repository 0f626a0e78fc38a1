#pragma once
// The visitor log browser, created once at start-up (its controls when it is first shown) and
// shown and hidden from the tray menu.
// The left list offers categories (date ranges, visit-count ranges or single visitors, by
// the mode chosen); choosing one fills the table from the visitor log; a row's visit times
// show in the detail list (date mode); columns sort with a chain of keys; a visitor's pages
// open from a context menu (the right button, or the menu key or Shift+F10 at the current
// row); the table exports as tab-separated Shift-JIS text, appended to the chosen file, which
// is replaced whole (a failed export leaves the file as it was).
#include "service/tables/ListItems.h"
#include "service/text/DateTime.h"
#include "windows/MainFormServices.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QFileDialog;
class QFrame;
class QListWidget;
class QMenu;
class QPoint;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeView;
class TFootprintListModel;

class TForm_LogBrowser : public QWidget {
 public:
  struct TimeDistance {
    jubo::DateTime from;  // inclusive
    jubo::DateTime to;    // exclusive
  };
  struct CountDistance {
    int min = 0;  // both inclusive
    int max = 0;
  };
  enum Mode { kByDate = 0, kByCount = 1, kByPerson = 2 };

  // mainForm opens the visitors' pages (it must outlive the window).
  explicit TForm_LogBrowser(windows::IMainFormServices& mainForm, QWidget* parent = nullptr);
  ~TForm_LogBrowser() override;  // forgets Form_LogBrowser when it is this window

  // Store 0, 1 or 2; other values are ignored.
  void SetFilter(int value);
  void SetGroupingMode(int value);

  void BuildCategoryList();
  void SetupColumns();
  void ResetSortDirections();
  void OpenUserPage(const char* pagePrefix);
  // The visits of one user, newest first, as person rows (caption the time, data 0).
  void ListVisitTimes(std::uint32_t userId, jubo::ListItems& rows);
  void ShowVisitDetail(std::uint32_t userId, std::vector<std::wstring>& lines);
  void ApplyColorScheme(int windowColor);

  void FormShow();
  void FormHide();
  void ComboBox_FootprintTypeSelect();
  void ComboBox_FootprintFilterSelect();
  void ListBox_FootprintTypeListClick();
  void ListBox_FootprintTypeListMouseUp(Qt::MouseButton button);
  // Negative when a goes before b in the table sorted by column.
  int ListView_FootprintCompare(const jubo::ListItem& a, const jubo::ListItem& b, int column) const;
  void ListView_FootprintColumnClick(int column);
  void ListView_FootprintMouseDown(Qt::MouseButton button);
  void ListView_FootprintSelectItem(int row, bool selected);
  void Button_ExportFPLogsClick();
  void MI_OpenTopClick();
  void MI_OpenPhotoListClick();
  void MI_OpenMyJuboClick();
  void MI_OpenCommunityClick();
  void MI_OpenDiaryClick();
  void MI_OpenPhotoAlbumClick();
  void MI_OpenReviewClick();
  void MI_OpenInfoClick();
  void MI_OpenCommentClick();

  // The export's bytes for the table in its current order.
  std::string ExportText() const;
  // Sorts the table by column with the current directions.
  void SortBy(int column);

  int filter = 0;
  int groupingMode = kByDate;
  std::vector<TimeDistance> timeDistances;
  std::vector<CountDistance> countDistances;
  std::vector<std::uint32_t> personIds;
  bool dateIdDescending = true;
  bool dateNameDescending = false;
  bool dateDateDescending = true;
  bool countIdDescending = true;
  bool countNameDescending = false;
  bool countCountDescending = true;
  bool personDateDescending = true;
  QColor tabColor{0xFF, 0xB2, 0x4D};  // 0x4DB2FF in the platform's blue-green-red order

  // The controls are built when the window is first shown (or coloured): a log that is never
  // browsed costs the program no window; null until then.
  QTabWidget* PageControl_All = nullptr;
  QWidget* TabSheet_Footprint = nullptr;
  QFrame* Panel_FootprintAll = nullptr;
  QFrame* Panel_FootprintMenu = nullptr;
  QComboBox* ComboBox_FootprintType = nullptr;
  QComboBox* ComboBox_FootprintFilter = nullptr;
  QPushButton* Button_ExportFPLogs = nullptr;
  QSplitter* Splitter_Left = nullptr;  // between the category list and the rest
  QFrame* Panel_FootprintLeft = nullptr;
  QListWidget* ListBox_FootprintTypeList = nullptr;
  QSplitter* Splitter_Detail = nullptr;  // between the table and the detail list
  QFrame* Panel_FootprintContent = nullptr;
  QTreeView* ListView_Footprint = nullptr;
  TFootprintListModel* FootprintRows = nullptr;
  QFrame* Panel_FPDetail = nullptr;
  QListWidget* ListBox_FPDetail = nullptr;
  QMenu* PopupMenu_ShowJubo = nullptr;
  // Built when the export first asks for a file (a file dialog starts a file-system model
  // with threads of its own) and kept, so that it opens where it was left.
  QFileDialog* SaveDialog_Export = nullptr;

  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void PopupMenuAtCursor(bool fromCategoryList);
  void PopupMenuAt(bool fromCategoryList, const QPoint& at);
  // The menu key or Shift+F10 on a list: the menu its right button opens, at its current row.
  void ListMenuKey(bool fromCategoryList);
  QFileDialog* ExportFileDialog();
  void ApplyTabColour();

  windows::IMainFormServices& mainForm_;
  bool building_ = false;              // the category list is being refilled
  bool menuFromCategoryList_ = false;  // where the context menu was opened
};

// The log browser; set by the start-up code.
extern TForm_LogBrowser* Form_LogBrowser;
