#pragma once
// The program started as main() starts it, with the instant window shown, for the window's
// tests: clicks and moves reach the grids as the mouse would send them, and a shop panel
// can be made active on rankings built in the test.
#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"
#include "shop/ShopEnvironment.h"
#include "shop/ShopSettings.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "tests/app/ProgramFixture.h"
#include "tests/windows/PaintRecorder.h"
#include "tools/standin/shop/ShopJpeg.h"
#include "windows/InfoRankingPanel.h"
#include "windows/InfoUnit.h"
#include "windows/MassageUnit.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/StringGrid.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace testsupport {

class InfoTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // No shop request leaves a test that does not ask for one: the client has no keys.
    savedShopEnvironment_ = GetShopEnvironment();
    SetShopEnvironment({});
  }

  void TearDown() override {
    ProgramTest::TearDown();
    SetShopEnvironment(savedShopEnvironment_);
  }

  // The program with the account's settings (extra lines in section Config), the window shown.
  void Start(const std::string& extraConfig = {}) {
    WriteAccountSettings(extraConfig);
    StartProgram();
    Form_Info->show();
    PumpEvents();
  }

  std::vector<TForm_Message*> MessageWindows() const {
    std::vector<TForm_Message*> windows;
    for (QWidget* form : OpenChildForms) {
      if (auto* window = dynamic_cast<TForm_Message*>(form)) windows.push_back(window);
    }
    return windows;
  }

  // A press of a mouse button as the grid gets it: the release over the cell.
  static void Release(TStringGrid* grid, int column, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = grid->CellCentre(column, row);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &release);
  }

  // Below the last row of the grid.
  static void ReleaseBelow(TStringGrid* grid) {
    const QPoint at(5, grid->rowViewportPosition(grid->RowCount() - 1) + 2 * TStringGrid::kRowHeight);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &release);
  }

  static void Move(TStringGrid* grid, int column, int row) {
    const QPoint at = grid->CellCentre(column, row);
    QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
  }

  static std::vector<std::string> Column(const TStringGrid* grid, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < grid->RowCount(); ++row) texts.push_back(grid->Cells(column, row).toStdString());
    return texts;
  }

  // The text the grid paints in one cell.
  static PaintRecorder::Text PaintedIn(const PaintRecorder& painted, const TStringGrid* grid, int column, int row) {
    return painted.TextIn(grid->visualRect(grid->model()->index(row, column)));
  }

  // Each row's text of the column painted whole, inside its cell and left of the next
  // column's text.
  static void ExpectColumnShownWhole(TStringGrid* grid, int column) {
    const PaintRecorder painted(*grid->viewport());
    for (int row = 0; row < grid->RowCount(); ++row) {
      if (grid->Cells(column, row).isEmpty()) continue;
      SCOPED_TRACE(grid->Cells(column, row).toStdString());
      const PaintRecorder::Text text = PaintedIn(painted, grid, column, row);
      EXPECT_EQ(text.text, grid->Cells(column, row));
      EXPECT_LE(text.rect.right(), grid->visualRect(grid->model()->index(row, column)).right() + 1);
      if (column + 1 < grid->ColCount()) {
        const PaintRecorder::Text next = PaintedIn(painted, grid, column + 1, row);
        if (!next.text.isEmpty()) {
          EXPECT_LE(text.rect.right(), next.rect.left()) << next.text.toStdString();
        }
      }
    }
  }

  // The service's address of a path, as the window opens it.
  std::string Service(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // The shop panel active on rankings of the first categories with that many products each
  // (all ready, in the order the list was built); every product has a JPEG thumbnail. Two
  // rankings at least: with fewer the list adds its default categories.
  void ActivatePanel(const std::vector<int>& itemCounts) {
    ASSERT_GE(itemCounts.size(), 2u);
    CAmazonRankingList& list = Form_Info->Panel_CM->rankingList;
    for (std::size_t row = 0; row < itemCounts.size(); ++row) list.EnableCategory(static_cast<int>(row));
    const std::string jpeg = standin::MakeJpeg(40, 40, 0x3366CC);
    list.Build();
    ASSERT_EQ(list.Rankings().size(), itemCounts.size());
    // The built order is shuffled: the counts go to the rankings in that order.
    for (std::size_t r = 0; r < itemCounts.size(); ++r) {
      AmazonRanking& ranking = *list.Rankings()[r];
      for (int i = 0; i < itemCounts[r]; ++i) {
        AmazonItem item;
        item.asin = "B00000000" + std::to_string(r);
        item.asin = item.asin.substr(0, 9) + static_cast<char>('A' + i);
        item.title = L"商品" + std::to_wstring(r) + L"-" + std::to_wstring(i);
        GiveThumbnail(item, jpeg);
        ranking.items.push_back(item);
      }
      ranking.loaded = true;
      ranking.imagesReady.store(true);
    }
    Form_Info->Panel_CM->firstCMTick = false;
    Form_Info->Panel_CM->Timer_UpdateCM.SetEnabled(false);
    Form_Info->Panel_CM->cmActive = true;
  }

  // The thumbnail as the reader thread leaves it: the bytes, and the picture decoded from them.
  static void GiveThumbnail(AmazonItem& item, const std::string& jpeg) {
    item.imageData.assign(jpeg.begin(), jpeg.end());
    item.imageSize = static_cast<int>(jpeg.size());
    item.picture = MakeThumbnailPicture(item.imageData.data(), item.imageData.size());
  }

  // The product the panel shows, as its title label reads it ("" before any).
  static std::string PanelTitle() { return Form_Info->Panel_CM->Label_AmazonItemTitle->Caption().toStdString(); }

 private:
  ShopEnvironment savedShopEnvironment_;
};

}  // namespace testsupport
