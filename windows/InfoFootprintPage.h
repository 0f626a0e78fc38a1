#pragma once
// The instant window's visitor page: the access count and the latest visitors from the working
// state (TempInfoContainer->Footprints). A click on a name opens that user's page.
#include "windows/InfoPage.h"

class TFootprintPage : public TInfoPage {
 public:
  explicit TFootprintPage(windows::IMainFormServices& mainForm);

  void Chosen() override { RequestFootprintList(); }
  void ApplyColumnWidths() override;
  void MouseLeft() override;
  void ShowHeader() override;
  std::vector<TStringGrid*> Grids() const override { return {StringGrid_Footprint}; }
  void RequestFootprintList();
  void OnFootprintListRead(int result);
  void StringGrid_FootprintDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_FootprintMouseUp(Qt::MouseButton button, int x, int y);
  void Label_UpdateFootprintClick();

  TPanel* Panel_AccessCount;
  TStringGrid* StringGrid_Footprint;
  TPanel* Panel_UpdateFootprint;
  TPanel* Label_UpdateFootprint;

 protected:
  int GridPixelSize() const override { return 8; }
  std::string EntryPath(const TStringGrid* grid, std::size_t row) const override;
};
