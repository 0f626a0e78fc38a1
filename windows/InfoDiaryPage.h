#pragma once
// The instant window's diary page, five sub-pages: friends' newest diaries, diaries commented
// on, comments on the own diaries, the own diaries, and the drafts of the local database with
// the button that writes a new entry. A sub-page reads its list when it is chosen.
#include "service/pages/DiaryList.h"
#include "service/pages/DiarySummary.h"
#include "windows/InfoPage.h"

class TPageControl;

class TDiaryPage : public TInfoPage {
 public:
  explicit TDiaryPage(windows::IMainFormServices& mainForm);

  void Chosen() override { RefreshDiaryTab(); }
  void ApplyColumnWidths() override;
  void MouseLeft() override;
  std::vector<TStringGrid*> Grids() const override;
  void ShowHeader() override;
  void ApplyColors(const ColorScheme& scheme) override;
  void RefreshDiaryTab();
  void PageControl_DiaryChange();
  void RequestNewFriendDiaryList();
  void RequestDiaryResList();
  void RequestCommentList();
  void RequestMyDiaryList();
  void OnNewFriendDiaryListRead(int result);
  void OnDiaryResListRead(int result);
  void OnCommentListRead(int result);
  void OnMyDiaryListRead(int result);
  std::string EntryPath(const TStringGrid* grid, std::size_t row) const override;
  void UpdateDiaryDraftGrid();
  void StringGrid_DiaryDraftDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_DiaryDraftMouseUp(Qt::MouseButton button, int x, int y);
  void Panel_WriteDiaryClick();
  using TInfoPage::DrawListCell;

  TPanel* Panel_DiaryClient;
  TPageControl* PageControl_Diary;
  TTabSheet* TabSheet_MyJuboNewDiary;
  TTabSheet* TabSheet_MyJuboDiaryComment;
  TTabSheet* TabSheet_DiaryComment;
  TTabSheet* TabSheet_MyDiaryList;
  TTabSheet* TabSheet_DraftForDiary;
  TStringGrid* StringGrid_MyJuboNewDiary;
  TStringGrid* StringGrid_MyJuboDiaryCommnet;
  TStringGrid* StringGrid_DiaryComment;
  TStringGrid* StringGrid_MyDiaryList;
  TStringGrid* StringGrid_DiaryDraft;
  TPanel* Panel_WriteDiary;

  // The main form's reads fill these (see MainFormServices.h).
  jubo::DiaryList myDiaryList;
  std::vector<jubo::DiarySummary> commentList;
  std::vector<jubo::DiarySummary> diaryResList;
  std::vector<jubo::DiarySummary> newFriendDiaryList;

 private:
  TPanel* Panel_DirayDraftTitle;
  TPanel* Panel_Diary;
};
