#pragma once
// The instant window's row of link buttons under the pages: the tray menu and a new message.
#include "windows/Colors.h"
#include "windows/MainFormServices.h"
#include "windows/Panel.h"

#include <functional>

class TLinkButtons : public TPanel {
 public:
  TLinkButtons(QWidget* parent, windows::IMainFormServices& mainForm);

  // Both buttons are user actions (the window moves its shop panel on).
  void SetOnUserAction(std::function<void()> handler) { onUserAction_ = std::move(handler); }
  // The row in the scheme's pale colour, its buttons in the light one.
  void ApplyColors(const ColorScheme& scheme);
  // The two buttons spread evenly across the row.
  void LayOutButtons();
  void Panel_ShowLinkClick();
  void Panel_SendMessageClick();

  TPanel* Panel_ShowLink;
  TPanel* Panel_SendMessage;

 private:
  windows::IMainFormServices& mainForm_;
  std::function<void()> onUserAction_;
};
