#pragma once
// A page of the instant window's page control: a tab sheet that owns its controls, the state of
// its lists and their reads. It reads through the main form, opens pages through it, and tells
// the window of every user action (the window moves the shop panel on).
//
// A list grid shows its list's entries only after a read with entries; a click on a waiting,
// error or empty row opens nothing, not even an entry a failed read left in the list.
#include "windows/Colors.h"
#include "windows/MainFormServices.h"
#include "windows/PageControl.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QPainter;
class TPageControl;
class TPanel;
class TStringGrid;

class TInfoPage : public TTabSheet {
 public:
  TInfoPage(const QString& caption, const QString& hint, windows::IMainFormServices& mainForm);

  // Chosen by the user in the window's page control.
  virtual void Chosen() {}
  // The column widths of the page's grids for their client widths.
  virtual void ApplyColumnWidths() {}
  // The mouse has left the window's controls: no row is hot.
  virtual void MouseLeft() { hotRow = 0; }
  // The window is shown: the header row, the first row current.
  virtual void ShowHeader() {}
  // The colours of the window's scheme: the page's own, and its tabs' (when it has pages).
  virtual void ApplyColors(const ColorScheme& scheme) { tabColor_ = scheme.tab; }
  // The page's grids in the window's font at the page's size, each watched by watcher and
  // calling onResize when resized.
  void WatchGrids(QObject* watcher, const std::function<void()>& onResize);
  void SetOnUserAction(std::function<void()> handler) { onUserAction_ = std::move(handler); }

  int hotRow = 0;  // the row under the mouse in the page's grids; 0 for none

 protected:
  void UserActed() const;
  void OpenURL(const std::string& url, windows::IMainFormServices::OpenedHandler opened = {}) const {
    mainForm_.OpenURL(url, std::move(opened));
  }
  // The service's site followed by path.
  static std::string ServicePage(const std::string& path);
  // The row under the mouse within 0 .. row count - 1, 0 outside the rows; when it changed
  // the row becomes current and the grid is repainted.
  bool SetHotRow(TStringGrid* grid, int row, bool overRow);
  void TrackHotRow(TStringGrid* grid, int x, int y);
  void SetShowsEntries(const TStringGrid* grid, bool shows);
  bool ShowsEntries(const TStringGrid* grid) const;
  // A one-column list: its waiting row; its rows for the result value (the texts for 1, one
  // row "見付かりませんでした" for none; the error row for -1; "リスト取得中" otherwise); a cell
  // drawn as a link, underlined on the hot row whose text becomes the hint.
  void ShowListLoading(TStringGrid* grid);
  void ShowListResult(TStringGrid* grid, int result, const std::vector<QString>& rows);
  // A list of any number of columns: the entries' rows for the result value 1 (the row
  // texts.none when there are none); texts.error for -1; texts.waiting otherwise. The grid
  // shows entries only after a read with entries; its column widths are the caller's.
  struct ListTexts {
    QStringList none;
    QStringList error;
    QStringList waiting;
  };
  void ShowListResult(TStringGrid* grid, int result, const std::vector<QStringList>& rows, const ListTexts& texts);
  // Opens the page of the entry grid shows in row (EntryPath); false when there is none.
  bool OpenEntry(const TStringGrid* grid, int row);
  void DrawListCell(TStringGrid* grid, QPainter& painter, int column, int row, const QRect& rect);
  // The list grid drawn as links, its hot row tracked, a click on an entry's row opening that
  // entry's page (EntryPath).
  void ConnectListGrid(TStringGrid* grid);
  void ListGridMouseUp(TStringGrid* grid, Qt::MouseButton button, int x, int y);
  // The service path of the entry a list grid shows in row; empty for none, or while the
  // list's read is pending (the list is about to be replaced).
  virtual std::string EntryPath(const TStringGrid* /*grid*/, std::size_t /*row*/) const { return {}; }
  // The page's grids, in the order the window sets them up, and their font's pixel size.
  virtual std::vector<TStringGrid*> Grids() const = 0;
  virtual int GridPixelSize() const { return 11; }
  // control's tabs drawn in the page's tab colour.
  void DrawTabsOf(TPageControl* control);

  windows::IMainFormServices& mainForm_;

 private:
  std::function<void()> onUserAction_;
  std::vector<const TStringGrid*> gridsShowingEntries_;
  QColor tabColor_ = BgrColor(kColorOrange);
};
