/*
 * Checks that a reused TStringGrid's FittedWidth for column 0 matches a fresh grid given the same
 * texts and font. Each step changes the shared dates or font, then the reused grid is refilled and
 * compared with a new one.
 */
#include "windows/StringGrid.h"

#include "tests/QtApplication.h"

#include <QFont>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A grid that has fitted its columns before answers as a new grid with the same texts and font
// does, whatever changed in between.
TEST(StringGrid, FittedWidthAnswersAsANewGridDoes) {
  testing_support::QtApplication app;
  TStringGrid grid(nullptr, 2);
  QStringList dates = {"  月  日", "08月07日", "12:05"};
  QFont font = grid.font();
  const auto fill = [](TStringGrid& target, const QStringList& texts) {
    target.SetRowCount(static_cast<int>(texts.size()));
    for (int row = 0; row < texts.size(); ++row) target.SetRow(row, {texts[row], "タイトル"});
  };
  // Changes pile up, since each lambda edits the captured dates or font in place. The two empty
  // steps check that refitting unchanged input answers the same.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"first texts", [] {}},
      {"the same again", [] {}},
      {"a wider date", [&] { dates[1] = "12月28日 23:59"; }},
      {"fewer rows", [&] { dates.removeLast(); }},
      {"letters spaced", [&] { font.setLetterSpacing(QFont::AbsoluteSpacing, 3); }},
      {"letters spaced more", [&] { font.setLetterSpacing(QFont::AbsoluteSpacing, 6); }},
      {"a wider face", [&] { font.setStretch(QFont::UltraExpanded); }},
      {"the first texts again", [&] { dates = {"  月  日", "08月07日", "12:05"}; }},
  };
  for (const auto& [name, change] : steps) {
    change();
    grid.setFont(font);
    fill(grid, dates);
    // A fresh grid is built every step, so its answer reflects only the current texts and font.
    TStringGrid fresh(nullptr, 2);
    fresh.setFont(font);
    fill(fresh, dates);
    // Both reserved amounts are compared.
    for (const int reserved : {0, 4}) {
      EXPECT_EQ(grid.FittedWidth(0, 10, reserved), fresh.FittedWidth(0, 10, reserved)) << name;
    }
  }
}

}  // namespace
