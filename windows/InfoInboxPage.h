#pragma once
// The instant window's inbox page: the message list a page at a time, with links to the page
// before, the first page and the page after. A click on a row reads that message.
#include "service/pages/MessageListItem.h"
#include "windows/InfoPage.h"

class TInboxPage : public TInfoPage {
 public:
  explicit TInboxPage(windows::IMainFormServices& mainForm);

  void Chosen() override;
  void ApplyColumnWidths() override;
  void MouseLeft() override;
  std::vector<TStringGrid*> Grids() const override { return {StringGrid_ReceiveMessages}; }
  void ShowHeader() override;
  void RequestInboxList();
  void OnInboxListRead(int result);
  void TabSheet_ReceiveMessagesShow();
  void StringGrid_ReceiveMessagesDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_ReceiveMessagesMouseMove(int x, int y);
  void StringGrid_ReceiveMessagesMouseUp(Qt::MouseButton button, int x, int y);
  void Label_InBoxPrevClick();
  void Label_InBoxNextClick();
  void Label_InBoxUpdateClick();

  TStringGrid* StringGrid_ReceiveMessages;
  TPanel* Panel_MessageCtrl;
  TPanel* Label_InBoxPrev;
  TPanel* Label_InBoxUpdate;
  TPanel* Label_InBoxNext;

  // The main form's read fills these (see MainFormServices.h).
  std::vector<jubo::MessageListItem> inboxList;
  int inboxPage = 1;
  bool inboxHasNext = false;

 private:
  void SetInboxLabelsEnabled(bool enabled);
};
