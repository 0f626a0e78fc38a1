#pragma once
// The instant window: a narrow tool window the user keeps at the edge of the screen, with a
// search box, the lists of new items and the account's pages, and the shop ranking panel.
//
// Its implementation is split by concern: InfoUnit.cpp (frame, placement, search box),
// InfoNewItems.cpp, InfoTabs.cpp, InfoDiaryCommunity.cpp, InfoRanking.cpp. So far the
// frame holds the search box and the operations the main form calls at start-up.
#include "components/ModelObs.h"

#include <QWidget>

class QLineEdit;

class TForm_Info : public QWidget {
 public:
  explicit TForm_Info(QWidget* parent = nullptr);
  ~TForm_Info() override;  // forgets Form_Info when it is this window

  // Puts the window into the topmost band when EnableShowAlwaysTopInstantJubo is on, out
  // of it otherwise, without moving, sizing or activating it; sets placed.
  void ApplyTopMost();
  // Places and sizes the window from the settings.
  void RestoreBounds();
  // Colours the window: 1 the system's colours, anything else the program's palette.
  void ApplyColorScheme(int windowColor);
  void FocusSearchBox();
  // Reads the diary draft index into the working-state container and shows it.
  void UpdateDiaryDraftGrid();
  // The settings were saved: the topmost rule and the colours again.
  void Observer_InstantJuboUpdate(TObserver* sender);

  QLineEdit* EditQuery;
  TObserver Observer_InstantJubo;  // attached to the settings model by the start-up code

  bool placed = false;
  bool restoring = false;
};

// The instant window; set by the start-up code.
extern TForm_Info* Form_Info;
