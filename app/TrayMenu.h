#pragma once
// The tray icon's menu. It owns its items, built in order from a table of caption, picture and
// handler (TrayMenu.cpp): an item's handler is the main form's handler of that item, or the
// page it opens. Each item's picture is its "picture" property, an index into MenuPictures.
#include <QIcon>
#include <QMenu>

#include <vector>

class QAction;
class TForm_Alert;

class TTrayRPopupMenu : public QMenu {
 public:
  // form handles the items and, before the menu shows, TrayRPopupMenuPopup; it must outlive
  // the menu.
  TTrayRPopupMenu(TForm_Alert& form, QWidget* parent);

  // The cycle item of a cycle table index (0 CT_1MIN to 8 CT_01HOUR, TForm_Setting::CycleToIndex);
  // null past the table.
  QAction* CycleItem(int index) const;
  // The pause item shows pausing while the checks run, resuming while they are paused.
  void ShowRunning(bool running);
  const std::vector<QIcon>& MenuPictures() const noexcept { return Menu_ImageList; }

  // The items, in menu order.
  QAction* PM_Setting = nullptr;
  QMenu* PM_OpenJubo = nullptr;
  QAction* PM_OpenJuboTop = nullptr;
  QAction* PM_OpenMyJuboDiary = nullptr;
  QAction* PM_OpenDiaryLog = nullptr;
  QAction* PM_OpenRecentlyComment = nullptr;
  QAction* PM_OpenCommunityLog = nullptr;
  QAction* PM_OpenMyDiary = nullptr;
  QAction* PM_OpenMessageInBox = nullptr;
  QAction* PM_OpenFootprint = nullptr;
  QAction* PM_OpenFavorite = nullptr;
  QAction* PM_OpenTamroSoftware = nullptr;
  QMenu* PM_OpenHP = nullptr;
  QAction* PM_OpenCommunity = nullptr;
  QAction* PM_OpenAppPage = nullptr;
  QAction* PM_OpenBlog = nullptr;
  QAction* PM_OpenVectorDonationPage = nullptr;
  QAction* PM_Pause = nullptr;
  QMenu* PM_SetCycleTime = nullptr;
  QAction* CT_01HOUR = nullptr;
  QAction* CT_30MIN = nullptr;
  QAction* CT_20MIN = nullptr;
  QAction* CT_15MIN = nullptr;
  QAction* CT_10MIN = nullptr;
  QAction* CT_5MIN = nullptr;
  QAction* CT_3MIN = nullptr;
  QAction* CT_2MIN = nullptr;
  QAction* CT_1MIN = nullptr;
  QAction* PM_OCInstantJubo = nullptr;
  QAction* PM_OpenCloseLogBrowser = nullptr;
  QAction* PM_SendMessage = nullptr;
  QAction* PM_WriteDiary = nullptr;
  QAction* PM_Console = nullptr;
  QAction* PM_OKNotify = nullptr;
  QAction* PM_Help = nullptr;
  QAction* PM_About = nullptr;
  QAction* PM_TestMenuItem = nullptr;
  QAction* PM_Quit = nullptr;

 private:
  void SetPicture(QAction* action, int picture);

  std::vector<QIcon> Menu_ImageList;  // the items' pictures (app/MenuIcons.h)
};
