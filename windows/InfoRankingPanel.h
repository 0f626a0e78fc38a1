#pragma once
// The instant window's shop ranking panel: one product of the shop's rankings at a time,
// moved on by nearly every user action (ShowNextCMItem). The rankings are read once per run by
// the reader thread, which the first tick of Timer_UpdateCM starts (or the profile and
// community call-backs, when both have come); its hand-over, posted to the window's handle and
// passed on by the window, arms the timer for one second, and the tick after that makes the
// panel active.
//
// The thread is the panel's: it is stopped and joined (StopRankingReader) before the rankings
// go; when the join runs out of time the settings are saved and the process leaves without
// destroying anything the thread can reach.
#include "platform/qt/Timer.h"
#include "shop/AmazonRankingList.h"
#include "shop/AmazonReaderThread.h"
#include "windows/Colors.h"
#include "windows/MainFormServices.h"
#include "windows/Panel.h"
#include "windows/ThumbnailCanvas.h"

#include <memory>
#include <string>

class TRankingPanel : public TPanel, public IAmazonReaderOwner {
 public:
  static constexpr int kCMTimerInterval = 300000;

  // The thread hands over to handover, whose messages the window passes on to this panel.
  TRankingPanel(QWidget* parent, windows::IMainFormServices& mainForm, platform::WindowHandle handover);
  ~TRankingPanel() override;  // stops the thread first

  // The panel and its parts plain in the scheme.
  void ApplyColors(const ColorScheme& scheme);
  // watcher sees the thumbnail's events (the window's mouse tracking).
  void WatchThumbnail(QObject* watcher);
  void OnMyProfileReady();
  void OnCommunityListReady();
  void Timer_UpdateCMTimer();
  void ShowNextCMItem();
  void EnableUpdateCMTimer() override;  // the reader thread's hand-over
  // The thumbnail looks clickable while the cursor is over it.
  void TrackCursor();
  void Label_AmazonItemTitleClick();
  void Image_AmazonImageClick();
  void Label_AmazonCategoryClick();
  void Label_AmazonNextItemClick();
  // Terminates the thread and joins it; when the join runs out of time the settings are saved
  // and the process leaves. Later calls do nothing.
  void StopRankingReader();
  AmazonReaderThread* RankingReader() const noexcept { return readerThread_.get(); }
  const TThumbnailCanvas& Thumbnail() const noexcept { return thumbnail_; }

  TPanel* Image_AmazonImage;
  TPanel* Label_AmazonCategory;
  TPanel* Label_AmazonItemTitle;
  TPanel* Label_AmazonNextItem;
  platform::TTimer Timer_UpdateCM;

  std::string cmItemURL;
  CAmazonRankingList rankingList;
  AmazonRanking* currentRanking = nullptr;
  int cmItemIndex = 0;
  bool firstCMTick = true;
  bool cmImageHot = false;
  bool cmActive = false;
  bool profileReady = false;
  bool communityListReady = false;

 private:
  void BuildControls();

  TPanel* Panel_CM_Image;
  TPanel* Panel_AmazonImage;
  TPanel* Panel_CMClient;
  TPanel* Panel_AmazonNext;
  TPanel* Panel_AmazonPad;

  windows::IMainFormServices& mainForm_;
  platform::WindowHandle handover_;
  TThumbnailCanvas thumbnail_;
  std::unique_ptr<AmazonReaderThread> readerThread_;  // declared after the rankings: goes first
  bool readerStopped_ = false;
};
