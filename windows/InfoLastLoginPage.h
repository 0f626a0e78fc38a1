#pragma once
// The instant window's page of the favourites' last logins, a page at a time, with links to
// the page before, the first page and the page after; a login "5分以内" has its own
// background. A click on a name opens that user's page.
#include "windows/InfoPage.h"

#include <QColor>

class TLastLoginPage : public TInfoPage {
 public:
  explicit TLastLoginPage(windows::IMainFormServices& mainForm);

  void Chosen() override;
  void ApplyColumnWidths() override;
  void MouseLeft() override;
  void ShowHeader() override;
  void ApplyColors(const ColorScheme& scheme) override;
  std::vector<TStringGrid*> Grids() const override { return {StringGrid_LastLoginTime}; }
  void RequestLastLoginList();
  // The list is the working state's (TempInfoContainer->LastLoginTimes).
  void OnLastLoginListRead(int result);
  void TabSheet_LoginTimeShow();
  // The background of a row: RecentLoginColor for a login "5分以内".
  QColor LastLoginRowColor(int row) const;
  void StringGrid_LastLoginTimeDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_LastLoginTimeMouseUp(Qt::MouseButton button, int x, int y);
  void Label_UpdateLastLoginTimePrevClick();
  void Label_UpdateLastLoginTimeNextClick();
  void Label_UpdateLastLoginTimeClick();
  const QColor& RecentLoginColor() const noexcept { return recentLoginColor; }

  TStringGrid* StringGrid_LastLoginTime;
  TPanel* Panel_UpdateLastLoginTime;
  TPanel* Label_UpdateLastLoginTimePrev;
  TPanel* Label_UpdateLastLoginTime;
  TPanel* Label_UpdateLastLoginTimeNext;

  int lastLoginPage = 1;
  bool lastLoginHasNext = false;  // the main form's read sets it

 protected:
  std::string EntryPath(const TStringGrid* grid, std::size_t row) const override;

 private:
  void SetLastLoginLabelsEnabled(bool enabled);

  QColor recentLoginColor = BgrColor(kColorPale);  // the scheme's (ApplyColors)
};
