#pragma once
// The instant window's search box: the search text and its buttons, each of which opens a
// search for the text (the web, the two shops, the service's communities, diaries and albums),
// form-URL-encoded in the code page of that site. Enter with Shift, Alt or Ctrl searches the
// second shop, the shop or the web; a right click on the community button offers the order.
#include "windows/Colors.h"
#include "windows/MainFormServices.h"
#include "windows/Panel.h"

#include <functional>
#include <string>

class QAction;
class QLineEdit;
class QMenu;

class TSearchBox : public TPanel {
 public:
  TSearchBox(QWidget* parent, windows::IMainFormServices& mainForm);

  // Every search but the one by member count is a user action (the window moves its shop
  // panel on).
  void SetOnUserAction(std::function<void()> handler) { onUserAction_ = std::move(handler); }
  // The box in the scheme's light colour, the service buttons in its tab colour with their
  // captions, the web and shop buttons plain.
  void ApplyColors(const ColorScheme& scheme);
  // The search text takes the keyboard focus; watcher sees its events (the window's mouse
  // tracking).
  void FocusQuery();
  void WatchQuery(QObject* watcher);
  // The text box and the buttons across the box's width.
  void LayOutButtons();
  // Opens prefix followed by the search text in the code page, form-URL-encoded; nothing
  // when the text has no form in that code page.
  void OpenSearch(const std::string& prefix, unsigned codePage);
  void EditQueryKeyUp(int key, Qt::KeyboardModifiers shift);
  void PanelGoogleClick();
  void PanelAmazonClick();
  void PanelRakutenClick();
  void PanelCommunityClick();
  void N_CommuSMemberClick();
  void PanelDiaryClick();
  void PanelAlbumClick();
  void PanelCommunityMouseUp(Qt::MouseButton button);

  QLineEdit* EditQuery;
  TPanel* PanelGoogle;
  TPanel* PanelAmazon;
  TPanel* PanelRakuten;
  TPanel* PanelCommunity;
  TPanel* PanelDiary;
  TPanel* PanelAlbum;
  QMenu* PopupMenu_ComuSearch;
  QAction* N_CommuSMember;
  QAction* N_CommuSDate;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UserActed() const;

  windows::IMainFormServices& mainForm_;
  std::function<void()> onUserAction_;
};
