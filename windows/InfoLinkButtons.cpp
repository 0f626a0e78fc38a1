/*
 * A framed row under the pages with two raised buttons, one that brings the main form forward for
 * its popup and one that starts a new message. Each click also calls the user-action handler, if
 * one is set.
 */
#include "windows/InfoLinkButtons.h"

#include "windows/Colors.h"
#include "windows/InfoControls.h"

TLinkButtons::TLinkButtons(QWidget* parent, windows::IMainFormServices& mainForm)
    : TPanel(parent), mainForm_(mainForm) {
  setFixedHeight(33);
  SetColor(BgrColor(kColorPale));
  setFrameStyle(QFrame::Box);
  setLineWidth(1);
  SetHint(InfoText("コントロールパネル"));
  Panel_ShowLink = RaisedButton(this, "メニュー", "メインメニュー");
  Panel_SendMessage = RaisedButton(this, "メッセージ", "メッセージを送る");
  for (TPanel* button : {Panel_ShowLink, Panel_SendMessage}) {
    button->resize(100, 22);
    button->move(0, 4);
    button->SetColor(BgrColor(kColorLight));
    button->SetPixelSize(11);
    LowerWhilePressed(button);
  }
  Panel_ShowLink->SetOnClick([this] { Panel_ShowLinkClick(); });
  Panel_SendMessage->SetOnClick([this] { Panel_SendMessageClick(); });
}

void TLinkButtons::ApplyColors(const ColorScheme& scheme) {
  SetColor(scheme.pale);
  Panel_ShowLink->SetColor(scheme.light);
  Panel_SendMessage->SetColor(scheme.light);
}

void TLinkButtons::LayOutButtons() {
  // Both buttons are 100 wide, so the gaps are even thirds of what is left. For example, a content
  // width of 260 gives v = 20, so the menu button sits at 20, the message button at 140, and 20
  // pixels remain on the right.
  const int v = (contentsRect().width() - 2 * Panel_ShowLink->width()) / 3;
  Panel_ShowLink->move(v, Panel_ShowLink->y());
  Panel_SendMessage->move(v + Panel_ShowLink->x() + Panel_ShowLink->width(), Panel_SendMessage->y());
}

void TLinkButtons::Panel_ShowLinkClick() {
  if (onUserAction_) onUserAction_();
  mainForm_.ForegroundForPopup();
}

void TLinkButtons::Panel_SendMessageClick() {
  mainForm_.PM_SendMessageClick();
  if (onUserAction_) onUserAction_();
}
