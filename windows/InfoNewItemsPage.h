#pragma once
// The instant window's new-item page: what the checks, the community scan and the visitor reads
// found new, one row per entry with its colour mark. A click on a row opens the entry's page and
// acknowledges the alert, a click on its " ×" only removes it; either way the entry leaves the
// list.
#include "state/NewItem.h"
#include "windows/InfoPage.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class TNewItemsPage : public TInfoPage {
 public:
  explicit TNewItemsPage(windows::IMainFormServices& mainForm);

  void ApplyColumnWidths() override;
  void MouseLeft() override;
  std::vector<TStringGrid*> Grids() const override { return {StringGridNewItem}; }
  void ShowHeader() override;
  // Takes the entry: a listed entry that merges it takes over its data and it goes; otherwise
  // it is listed last. The caller then rebuilds the grid (UpdateNewItemGrid).
  void AddNewItem(std::unique_ptr<jubo::INewItem> item);
  void UpdateNewItemGrid();
  void ClearNewItems();
  void StringGridNewItemDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGridNewItemMouseMove(int x, int y);
  void StringGridNewItemMouseUp(Qt::MouseButton button, int x, int y);

  TStringGrid* StringGridNewItem;

  std::list<std::unique_ptr<jubo::INewItem>> newItems;  // in the order added
  std::vector<std::uint32_t> newItemColors;            // per grid row (0x00BBGGRR); 0 for the header

 private:
  // Removes the entry of the page, if it is still listed, and rebuilds the grid.
  void RemoveNewItem(const std::string& url);
};
