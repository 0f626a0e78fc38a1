/*
 * Implements the three notifiers. Each turns a home result into an AlertSummary through the shared
 * NotifyOfHomeInfo, then acts on that summary: it sets the popup's text and shows it, plays the
 * sound, or switches the tray's state.
 */
#include "app/Notifiers.h"

#include "app/AlertUnit.h"
#include "app/AlertWindow.h"
#include "app/HomeFilter.h"
#include "components/TrayHint.h"

namespace jubo {
namespace {

// 60 bytes plus "..." make 63, under the 64-byte limit.
constexpr std::size_t kCutHintBytes = 60;

template <class Notifier>
void NotifyOfHomeInfo(Notifier& notifier, const CHomeInfo& info) {
  // An empty result returns before Summarize, so no summary is built at all.
  if (IsWhollyEmpty(info)) return;
  AlertSummary summary;
  CAlertMessageBuilder::Summarize(summary, info);
  notifier.NotifySummary(summary);
}

std::string SentenceOf(const AlertSummary& summary) {
  std::string text;
  CAlertMessageBuilder::AppendAlertText(summary, text);
  return text;
}

}  // namespace

std::string TrayHintOf(const std::string& sentence) {
  if (HintByteLength(sentence) < kTrayHintLimit) return sentence;
  // e.g. a 70-byte sentence becomes its first 60 bytes followed by "...", 63 bytes in all.
  return HintPrefix(sentence, kCutHintBytes) + "...";
}

void CWindowNotifier::NotifyHomeInfo(const CHomeInfo& info) { NotifyOfHomeInfo(*this, info); }

void CWindowNotifier::NotifySummary(const AlertSummary& summary) {
  if (summary.Empty()) return;
  const std::string text = SentenceOf(summary);
  // Each target is checked on its own: a missing popup still lets the hide timer start.
  if (Form_AlertWindow) {
    Form_AlertWindow->SetMessage(text);
    Form_AlertWindow->ShowAlert();
  }
  if (Form_Alert) Form_Alert->Alerts().StartAlertWindowHideTimer();
}

void CSoundNotifier::NotifyHomeInfo(const CHomeInfo& info) { NotifyOfHomeInfo(*this, info); }

void CSoundNotifier::NotifySummary(const AlertSummary& summary) {
  // An empty path means no sound is set; nothing plays.
  if (summary.Empty() || path.empty() || !Form_Alert) return;
  Form_Alert->Alerts().PlayAlertSound(path);
}

void CStateChangeNotifier::NotifyHomeInfo(const CHomeInfo& info) { NotifyOfHomeInfo(*this, info); }

void CStateChangeNotifier::NotifySummary(const AlertSummary& summary) {
  if (summary.Empty() || !Form_Alert) return;
  const std::string text = SentenceOf(summary);
  Form_Alert->Alerts().SetOKNotifyVisible(true);
  Form_Alert->Alerts().SetTrayIconIndex(kTrayIconAlert);
  Form_Alert->Alerts().SetTrayHint(TrayHintOf(text));
}

}  // namespace jubo
