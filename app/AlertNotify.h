#pragma once
// The main form's alerts and their acknowledgement: what the checks have seen (the working home
// log) against what the user has acknowledged (the acknowledged log, saved with the settings),
// what alerts until then (the summary), and how it alerts: the popup, the sound, the tray icon,
// its hint and the menu's acknowledge item. The main form hands it the home page, the visitors
// and the community posts; the notifiers (app/Notifiers.h) reach it through the main form.
#include "app/AlertSummary.h"
#include "platform/SoundPlayer.h"
#include "service/pages/HomeInfo.h"
#include "service/pages/HomeLog.h"

#include <functional>
#include <string>

class TCTrayIcon;
class TTrayRPopupMenu;
namespace platform {
class TTimer;
}

class AlertNotify {
 public:
  // The components it alerts with: the tray icon, the tray menu and the popup's hide timer; they
  // must outlive it. soundFailed runs on the sound thread when a sound did not play (it hands the
  // report over to the main thread, which then calls OnAlertSoundFailed).
  AlertNotify(TCTrayIcon& trayIcon, TTrayRPopupMenu& menu, platform::TTimer& hideTimer,
              std::function<void()> soundFailed);
  AlertNotify(const AlertNotify&) = delete;
  AlertNotify& operator=(const AlertNotify&) = delete;

  // The logs. The working one starts as the acknowledged one once the settings have been read.
  jubo::CHomeLog& AcknowledgedHomeLog() noexcept { return acknowledgedHomeLog; }
  jubo::CHomeLog& WorkingHomeLog() noexcept { return workingHomeLog; }
  void StartFromAcknowledged() { workingHomeLog = acknowledgedHomeLog; }
  // What alerts until it is acknowledged; the topic scan and the visitor read set their parts.
  AlertSummary& Summary() noexcept { return alertSummary; }
  // True while an alert waits for its acknowledgement (the menu's acknowledge item shows).
  bool AlertPending() const;

  // What of a home page alerts (against the acknowledged log) and what goes into the instant
  // window's list (against the working log), as the settings' switches say.
  void FilterForAlert(jubo::CHomeInfo& info);
  void FilterForList(jubo::CHomeInfo& info);
  // A home page read: its alert and list, then the working log takes it; with nothing left to
  // alert the page is taken as acknowledged, once the settings file holds it.
  void NotifyHomeInfo(const jubo::CHomeInfo& homeInfo);

  void NotifyAlert(const AlertSummary& summary);
  // While waits answers true (a community scan under way, whose posts alert a moment after the
  // check's result), an alert's popup is held: ShowHeldPopup shows it once, at the size of the
  // whole sentence, instead of showing and growing on the screen.
  void SetPopupWaits(std::function<bool()> waits) { popupWaits_ = std::move(waits); }
  void ShowHeldPopup();
  void NotifyInstantList(const jubo::CHomeInfo& info);
  // The popup's auto-hide countdown runs only while the popup is on the screen: started as it
  // shows (a popup that waits for a place starts none), stopped as it goes.
  void StartAlertWindowHideTimer();
  void StopAlertWindowHideTimer();
  void SetTrayIconIndex(char index);
  void SetOKNotifyVisible(bool visible);
  void SetTrayHint(const std::string& hint);  // UTF-8
  // Hands the file to the sound thread; a sound that does not play reaches the console later,
  // once per failure (OnAlertSoundFailed).
  void PlayAlertSound(const std::string& path);
  void OnAlertSoundFailed();
  platform::SoundPlayer& AlertSound() noexcept { return alertSound_; }
  const platform::SoundPlayer& AlertSound() const noexcept { return alertSound_; }
  void AcknowledgeNotification();
  // A page did not open, whichever control asked for it: the popup says so, shown with the
  // sentence of the alert still pending (none when nothing is).
  void SayNoBrowserStarted();

  // Tests watch what reaches the instant window's new-item list: called with every result
  // NotifyInstantList is given, before the list takes it.
  using InstantListWatcher = std::function<void(const jubo::CHomeInfo& info)>;
  void SetInstantListWatcher(InstantListWatcher watcher) { instantListWatcher_ = std::move(watcher); }

 private:
  TCTrayIcon& trayIcon_;
  TTrayRPopupMenu& menu_;
  platform::TTimer& hideTimer_;
  jubo::CHomeLog acknowledgedHomeLog;  // what the user has acknowledged; saved with the settings
  jubo::CHomeLog workingHomeLog;       // what the checks have seen since
  AlertSummary alertSummary;           // what alerts until it is acknowledged
  InstantListWatcher instantListWatcher_;
  std::function<bool()> popupWaits_;
  bool popupHeld_ = false;  // an alert came while the popup waited
  platform::SoundPlayer alertSound_;
};
