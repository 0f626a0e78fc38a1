#pragma once
// The notifiers an alert goes through, front to back: the popup, the sound and the state
// change (tray icon, its hint and the acknowledge item). Each does nothing for an empty
// summary. The main form builds the chain from the current settings for every alert
// (AlertNotify::NotifyAlert).
#include "app/AlertMessageBuilder.h"
#include "app/AlertSummary.h"
#include "service/pages/HomeInfo.h"

#include <list>
#include <string>

namespace jubo {

class INotifier {
 public:
  virtual ~INotifier() = default;
  // The alert of a home result: as NotifySummary with the result's summary; nothing when
  // the result holds nothing.
  virtual void NotifyHomeInfo(const CHomeInfo& info) = 0;
  virtual void NotifySummary(const AlertSummary& summary) = 0;
};

using NotifierChain = std::list<INotifier*>;

// The popup shows the sentence; the main form's auto-hide countdown starts.
class CWindowNotifier : public INotifier, public CAlertMessageBuilder {
 public:
  void NotifyHomeInfo(const CHomeInfo& info) override;
  void NotifySummary(const AlertSummary& summary) override;
};

// Plays the sound file at path without waiting; a file that cannot be played is silence and
// one "Warn" line in the console that names it.
class CSoundNotifier : public INotifier {
 public:
  void NotifyHomeInfo(const CHomeInfo& info) override;
  void NotifySummary(const AlertSummary& summary) override;

  std::string path;
};

// The acknowledge item shows, the tray icon turns to the alert icon and its hint becomes the
// sentence (TrayHintOf).
class CStateChangeNotifier : public INotifier, public CAlertMessageBuilder {
 public:
  void NotifyHomeInfo(const CHomeInfo& info) override;
  void NotifySummary(const AlertSummary& summary) override;
};

// The tray hint of a sentence: the sentence when it is shorter than 64 CP932 bytes, else its
// first 60 bytes, cut between characters, followed by "...".
std::string TrayHintOf(const std::string& sentence);

}  // namespace jubo
