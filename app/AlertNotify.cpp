#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/InstantListNotifier.h"
#include "app/Notifiers.h"
#include "platform/qt/Timer.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"

#include <QAction>

#include <cstdint>
#include <utility>

// The main form's alerts (popup, sound, tray icon and hint) and their acknowledgement.

void TForm_Alert::NotifyAlert(const AlertSummary& summary) {
  if (!OptionContainer) return;
  jubo::CWindowNotifier window;
  jubo::CSoundNotifier sound;
  jubo::CStateChangeNotifier stateChange;
  jubo::NotifierChain chain;
  if (OptionContainer->EnableShowAlertWindow) chain.push_back(&window);
  if (OptionContainer->EnableAlertSound && !OptionContainer->AlertSoundFileName.empty()) {
    sound.path = OptionContainer->AlertSoundFileName;
    chain.push_back(&sound);
  }
  chain.push_back(&stateChange);
  for (jubo::INotifier* notifier : chain) notifier->NotifySummary(summary);
}

void TForm_Alert::NotifyInstantList(const jubo::CHomeInfo& info) {
  if (InstantListWatcher watcher = instantListWatcher_) watcher(info);
  jubo::CInstantListNotifier notifier;
  notifier.NotifyHomeInfo(info);
}

void TForm_Alert::StartAlertWindowHideTimer() {
  if (!OptionContainer) return;
  // An unchanged state or interval leaves a running countdown alone: a second alert keeps
  // the first one's countdown.
  Timer_AlertWinHide.SetEnabled(OptionContainer->EnableAutoHideAlertWindow);
  const std::int64_t seconds = OptionContainer->AutoHideAlertWindowTime();
  Timer_AlertWinHide.SetInterval(platform::TimerInterval(seconds * 1000));
}

void TForm_Alert::Timer_AlertWinHideTimer() {
  Timer_AlertWinHide.SetEnabled(false);  // one countdown per showing
  if (OptionContainer && OptionContainer->EnableAppeaseWithAlertWindow) AcknowledgeNotification();
  // Hidden also when the acknowledgement could not be stored and the alert stays pending.
  if (Form_AlertWindow) Form_AlertWindow->hide();
}

void TForm_Alert::SetTrayIconIndex(char index) { JuboAlert_CTrayIcon.SetIconIndex(static_cast<int>(index)); }

void TForm_Alert::SetOKNotifyVisible(bool visible) { TrayRPopupMenu.PM_OKNotify->setVisible(visible); }

void TForm_Alert::SetTrayHint(const std::string& hint) { JuboAlert_CTrayIcon.SetHint(hint); }

// A sound that does not play is silence, and one line in the console that names the file.
void TForm_Alert::PlayAlertSound(const std::string& path) {
  if (const std::string why = alertSound_.Play(path); !why.empty()) LogWarn("サウンド再生エラー " + path + " " + why);
}

void TForm_Alert::AcknowledgeNotification() {
  // The acknowledgement takes only once the settings file (written whole and atomically)
  // holds it: nothing relies on one that a crash would lose. A write that fails (the store
  // logs it) leaves everything as it was, the alert pending, to be acknowledged again.
  jubo::CHomeLog previousLog = acknowledgedHomeLog;
  acknowledgedHomeLog = workingHomeLog;
  if (OptionContainer && !OptionContainer->Save()) {
    acknowledgedHomeLog = std::move(previousLog);
    return;
  }
  SetOKNotifyVisible(false);
  alertSummary = AlertSummary{};
  SetTrayIconIndex(kTrayIconNormal);
  SetTrayHint("Jubo Alert");
  if (Form_AlertWindow) Form_AlertWindow->hide();
}
