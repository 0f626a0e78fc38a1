#include "app/AlertNotify.h"

#include "app/AlertMessageBuilder.h"
#include "app/AlertUnit.h"
#include "app/AlertWindow.h"
#include "app/HomeFilter.h"
#include "app/InstantListNotifier.h"
#include "app/Notifiers.h"
#include "app/TrayMenu.h"
#include "components/CTrayIcon.h"
#include "platform/qt/Timer.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"

#include <QAction>

#include <cstdint>
#include <utility>

namespace {

constexpr int kMaxNotifyCommunities = 1000;

void AddNotifyCommunities(jubo::CCommunityHomeFilter& filter, const TOptionContainer& options) {
  for (int i = 0; i < kMaxNotifyCommunities; ++i) {
    const int id = options.GetCheckCommunityID(i);
    if (id == 0) break;
    filter.communityIds.push_back(id);
  }
}

// Runs boolean, differential and (when EnableNotifyCommunityForID is on) community filters.
void RunChain(jubo::CBooleanHomeFileter& switches, const jubo::CHomeLog& log, const TOptionContainer& options,
              jubo::CHomeInfo& info) {
  jubo::CDifferentialHomeFilter differential;
  differential.log = log;
  jubo::CCommunityHomeFilter communities;
  jubo::HomeFilterChain chain{&switches, &differential};
  if (options.EnableNotifyCommunityForID) {
    AddNotifyCommunities(communities, options);
    chain.push_back(&communities);
  }
  jubo::RunHomeFilters(chain, info);
}

}  // namespace

AlertNotify::AlertNotify(TCTrayIcon& trayIcon, TTrayRPopupMenu& menu, platform::TTimer& hideTimer,
                         std::function<void()> soundFailed)
    : trayIcon_(trayIcon), menu_(menu), hideTimer_(hideTimer), alertSound_(std::move(soundFailed)) {}

bool AlertNotify::AlertPending() const { return menu_.PM_OKNotify->isVisible(); }

void AlertNotify::FilterForAlert(jubo::CHomeInfo& info) {
  if (!OptionContainer) return;
  const TOptionContainer& o = *OptionContainer;
  jubo::CBooleanHomeFileter switches;
  switches.dropMessageCount = !o.EnableAlertMessage;
  switches.dropCommentCount = !o.EnableAlertComment;
  switches.dropAlbumCommentCount = !o.EnableAlertAlbumComment;
  switches.dropDiary = !o.EnableAlertDiary;
  switches.dropDiaryRes = !o.EnableAlertDiaryRes;
  switches.dropCommunity = true;
  switches.dropEvent = true;
  switches.dropEnquete = true;
  switches.dropAlbum = true;
  switches.dropReview = true;
  switches.dropMovie = true;
  switches.dropMovieCommentCount = !o.EnableAlertMovieComment;
  RunChain(switches, acknowledgedHomeLog, o, info);
}

void AlertNotify::FilterForList(jubo::CHomeInfo& info) {
  if (!OptionContainer) return;
  const TOptionContainer& o = *OptionContainer;
  jubo::CBooleanHomeFileter switches;
  switches.dropMessageCount = true;
  switches.dropCommentCount = true;
  switches.dropAlbumCommentCount = true;
  switches.dropDiary = !o.EnableListDiary;
  switches.dropDiaryRes = !o.EnableListDiaryComment;
  switches.dropCommunity = true;
  switches.dropEvent = true;
  switches.dropEnquete = true;
  switches.dropAlbum = true;
  switches.dropReview = true;
  switches.dropMovie = false;
  switches.dropMovieCommentCount = false;
  RunChain(switches, workingHomeLog, o, info);
}

void AlertNotify::NotifyHomeInfo(const jubo::CHomeInfo& homeInfo) {
  jubo::CHomeInfo alertCopy = homeInfo;
  FilterForAlert(alertCopy);
  jubo::CHomeInfo listCopy = homeInfo;
  FilterForList(listCopy);

  // The topic scan and the visitor read set these; only an acknowledgement clears them.
  const AlertSummary before = alertSummary;
  jubo::CAlertMessageBuilder::Summarize(alertSummary, alertCopy);
  alertSummary.newCommunityPost = before.newCommunityPost;
  alertSummary.newEventPost = before.newEventPost;
  alertSummary.newEnquetePost = before.newEnquetePost;
  alertSummary.newFootprint = before.newFootprint;

  NotifyAlert(alertSummary);
  NotifyInstantList(listCopy);
  workingHomeLog.Update(homeInfo);

  // Nothing left to alert: the page is taken as acknowledged, once the settings file holds it.
  if (jubo::IsWhollyEmpty(alertCopy)) {
    jubo::CHomeLog previousLog = std::move(acknowledgedHomeLog);
    acknowledgedHomeLog = workingHomeLog;
    if (!(OptionContainer && OptionContainer->Save())) acknowledgedHomeLog = std::move(previousLog);
  }
}

void AlertNotify::NotifyAlert(const AlertSummary& summary) {
  if (!OptionContainer) return;
  jubo::CWindowNotifier window;
  jubo::CSoundNotifier sound;
  jubo::CStateChangeNotifier stateChange;
  jubo::NotifierChain chain;
  if (OptionContainer->EnableShowAlertWindow) {
    if (popupWaits_ && popupWaits_()) {
      popupHeld_ = true;
    } else {
      chain.push_back(&window);
    }
  }
  if (OptionContainer->EnableAlertSound && !OptionContainer->AlertSoundFileName.empty()) {
    sound.path = OptionContainer->AlertSoundFileName;
    chain.push_back(&sound);
  }
  chain.push_back(&stateChange);
  for (jubo::INotifier* notifier : chain) notifier->NotifySummary(summary);
}

void AlertNotify::ShowHeldPopup() {
  if (!popupHeld_) return;
  popupHeld_ = false;
  // Unless what it was to show has been acknowledged meanwhile.
  if (OptionContainer && OptionContainer->EnableShowAlertWindow && !alertSummary.Empty()) {
    jubo::CWindowNotifier window;
    window.NotifySummary(alertSummary);
  }
}

void AlertNotify::NotifyInstantList(const jubo::CHomeInfo& info) {
  if (InstantListWatcher watcher = instantListWatcher_) watcher(info);
  jubo::CInstantListNotifier notifier;
  notifier.NotifyHomeInfo(info);
}

void AlertNotify::StartAlertWindowHideTimer() {
  if (!OptionContainer || !Form_AlertWindow || !Form_AlertWindow->isVisible()) return;
  // An unchanged state or interval leaves a running countdown alone: a second alert keeps
  // the first one's countdown.
  hideTimer_.SetEnabled(OptionContainer->EnableAutoHideAlertWindow);
  const std::int64_t seconds = OptionContainer->AutoHideAlertWindowTime();
  hideTimer_.SetInterval(platform::TimerInterval(seconds * 1000));
}

void AlertNotify::StopAlertWindowHideTimer() { hideTimer_.SetEnabled(false); }

void AlertNotify::SetTrayIconIndex(char index) { trayIcon_.SetIconIndex(static_cast<int>(index)); }

void AlertNotify::SetOKNotifyVisible(bool visible) { menu_.PM_OKNotify->setVisible(visible); }

void AlertNotify::SetTrayHint(const std::string& hint) { trayIcon_.SetHint(hint); }

// The sound thread plays it; the main thread goes on at once.
void AlertNotify::PlayAlertSound(const std::string& path) { alertSound_.Play(path); }

// A sound that did not play is silence, and one line in the console that names the file.
void AlertNotify::OnAlertSoundFailed() {
  for (const platform::SoundPlayer::Failure& failure : alertSound_.TakeFailures()) {
    LogWarn("サウンド再生エラー " + failure.path + " " + failure.why);
  }
}

void AlertNotify::AcknowledgeNotification() {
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

void AlertNotify::SayNoBrowserStarted() {
  if (!Form_AlertWindow) return;
  if (!Form_AlertWindow->isVisible()) {
    std::string sentence;
    if (!alertSummary.Empty()) jubo::CAlertMessageBuilder::AppendAlertText(alertSummary, sentence);
    Form_AlertWindow->SetMessage(sentence);
  }
  Form_AlertWindow->SayNoBrowserStarted();
}
