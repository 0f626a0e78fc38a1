#pragma once
// The instant window: a narrow tool window the user keeps at the edge of the screen, with a
// search box, the lists of new items and the account's pages, and the shop ranking panel.
//
// Its implementation is split by concern: InfoUnit.cpp (frame, placement, colours, search
// box, link buttons, the profile and community call-backs), InfoNewItems.cpp (the new-item
// list), InfoTabs.cpp (page switching, inbox, last logins, visitors), InfoDiaryCommunity.cpp
// (the diary and community pages, the drafts), InfoRanking.cpp (the shop ranking panel).
//
// The window never talks to the service: every list is read through the main form, which
// calls the result operations (On...Read) back with 1 (read), -1 (failed) or 0 (a read of
// that kind is already under way), having put the read's result into the list, page cell
// and has-next flag the window passed with the request. While a read is pending the window
// neither empties nor reads them, clicks on that list do nothing and its paging labels are
// disabled. Every page opens through
// the main form's OpenURL. Service text is shown as plain text everywhere.
//
// The shop ranking thread is the window's: it is stopped and joined (StopRankingReader)
// before the rankings go; when the join runs out of time the settings are saved and the
// process leaves without destroying anything the thread can reach. Its hand-over arrives
// as a posted message, so it never waits for the main thread.
#include "app/NewItem.h"
#include "components/ModelObs.h"
#include "platform/qt/MessageReceiver.h"
#include "platform/qt/Timer.h"
#include "service/pages/DetailTopic.h"
#include "service/pages/DiaryList.h"
#include "service/pages/DiarySummary.h"
#include "service/pages/MessageListItem.h"
#include "service/pages/TopicSummary.h"
#include "shop/AmazonRankingList.h"
#include "shop/AmazonReaderThread.h"
#include "windows/MainFormServices.h"
#include "windows/ThumbnailCanvas.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPainter;
class TPageControl;
class TPanel;
class TStringGrid;
class TTabSheet;

// Moves a window rectangle that reaches past the desktop back onto it, keeping its size
// (the rule for every step of a move by the user).
void MoveOntoDesktop(QRect& rect, const QRect& desktop);
// Pulls a window's place and size into the area (the screen's work area).
void FitToDesktop(int& left, int& top, int& width, int& height, const QRect& area);

class TForm_Info : public QWidget, public IAmazonReaderOwner {
 public:
  static constexpr int kMinWidth = 258;
  static constexpr int kMaxWidth = 1024;
  static constexpr int kMinHeight = 503;
  static constexpr int kMaxHeight = 1024;
  static constexpr int kDesignedWidth = 258;
  static constexpr int kDesignedHeight = 503;
  static constexpr int kCMTimerInterval = 300000;
  // How long after the last step of a move or resize the place and size are saved.
  static constexpr int kSaveBoundsDelay = 500;

  // The window's handle is registered with sink (the shop thread's hand-over arrives there);
  // mainForm reads its lists and opens its pages (it must outlive the window).
  TForm_Info(platform::QtMessageSink& sink, windows::IMainFormServices& mainForm, QWidget* parent = nullptr);
  ~TForm_Info() override;  // stops the shop thread first; forgets Form_Info when it is this window

  // Frame (InfoUnit.cpp).
  void ApplyTopMost();
  void RestoreBounds();
  void ApplyColorScheme(int windowColor);
  void FocusSearchBox();
  void OnMyProfileReady();
  void OnCommunityListReady();
  bool OpenURL(const std::string& url);
  // Opens prefix followed by the search text in the code page, form-URL-encoded; nothing
  // when the text has no form in that code page.
  void OpenSearch(const std::string& prefix, unsigned codePage);
  void Observer_InstantJuboUpdate(TObserver* sender);
  void FormShow();
  void FormHide();
  void FormActivate();
  void FormResize();
  // The move or resize has ended: the place and size are saved (without notifying).
  void Timer_SaveBoundsTimer();
  void CMMouseEnter();
  void CMMouseLeave();
  void EditQueryKeyUp(int key, Qt::KeyboardModifiers shift);
  void PanelGoogleClick();
  void PanelAmazonClick();
  void PanelRakutenClick();
  void PanelCommunityClick();
  void N_CommuSMemberClick();
  void PanelDiaryClick();
  void PanelAlbumClick();
  void PanelMouseDown(TPanel* panel, Qt::MouseButton button);
  void PanelMouseUp(TPanel* panel, Qt::MouseButton button);
  void PanelCommunityMouseUp(Qt::MouseButton button);
  void Panel_ShowLinkClick();
  void Panel_SendMessageClick();
  // The column widths of every grid for its client width.
  void ApplyColumnWidths();
  // The widths of a grid whose dates or times take the room they need (the new items, the
  // inbox, the visitors and the drafts); the title or name column takes the rest.
  void FitColumnWidths(TStringGrid* grid);
  void DrawTab(TPageControl* control, QPainter& painter, int index, const QRect& rect, bool active);

  // New-item list (InfoNewItems.cpp). AddNewItem takes the entry: a listed entry that merges
  // it takes over its data and it goes; otherwise it is listed last. The caller then
  // rebuilds the grid (UpdateNewItemGrid). An entry leaves the list when its row is clicked.
  void AddNewItem(std::unique_ptr<jubo::INewItem> item);
  void UpdateNewItemGrid();
  void ClearNewItems();
  void StringGridNewItemDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGridNewItemMouseMove(int x, int y);
  void StringGridNewItemMouseUp(Qt::MouseButton button, int x, int y);

  // Feature pages (InfoTabs.cpp).
  void PageControl_CenterChange();
  void TabSheet_ReceiveMessagesShow();
  void TabSheet_LoginTimeShow();
  void RequestInboxList();
  void OnInboxListRead(int result);
  void StringGrid_ReceiveMessagesDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_ReceiveMessagesMouseMove(int x, int y);
  void StringGrid_ReceiveMessagesMouseUp(Qt::MouseButton button, int x, int y);
  void Label_InBoxPrevClick();
  void Label_InBoxNextClick();
  void Label_InBoxUpdateClick();
  void RequestLastLoginList();
  void OnLastLoginListRead(int result);
  // The background of a last-login row: recentLoginColor for a login "5分以内".
  QColor LastLoginRowColor(int row) const;
  void StringGrid_LastLoginTimeDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_LastLoginTimeMouseMove(int x, int y);
  void StringGrid_LastLoginTimeMouseUp(Qt::MouseButton button, int x, int y);
  void Label_UpdateLastLoginTimePrevClick();
  void Label_UpdateLastLoginTimeNextClick();
  void Label_UpdateLastLoginTimeClick();
  void RequestFootprintList();
  void OnFootprintListRead(int result);
  void StringGrid_FootprintDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_FootprintMouseMove(int x, int y);
  void StringGrid_FootprintMouseUp(Qt::MouseButton button, int x, int y);
  void Label_UpdateFootprintClick();

  // Diary and community pages (InfoDiaryCommunity.cpp).
  void RefreshDiaryTab();
  void RefreshCommunityTab();
  void PageControl_DiaryChange();
  void PageControl_CommunityChange();
  void RequestNewFriendDiaryList();
  void RequestDiaryResList();
  void RequestCommentList();
  void RequestMyDiaryList();
  void RequestTopicListForInfo(int page);
  void RequestTopicBBSList(int communityId);
  void OnNewFriendDiaryListRead(int result);
  void OnDiaryResListRead(int result);
  void OnCommentListRead(int result);
  void OnMyDiaryListRead(int result);
  void OnTopicListForInfoRead(int result);
  void OnTopicBBSListRead(int result);
  void DrawListCell(TStringGrid* grid, QPainter& painter, int column, int row, const QRect& rect);
  void TrackHotRow(TStringGrid* grid, int x, int y);
  // The mouse-up of the six list grids.
  void ListGridMouseUp(TStringGrid* grid, Qt::MouseButton button, int x, int y);
  void ComboBox_CommunityListChange();
  void UpdateDiaryDraftGrid();
  void StringGrid_DiaryDraftDrawCell(QPainter& painter, int column, int row, const QRect& rect);
  void StringGrid_DiaryDraftMouseMove(int x, int y);
  void StringGrid_DiaryDraftMouseUp(Qt::MouseButton button, int x, int y);
  void Panel_WriteDiaryClick();

  // Shop ranking panel (InfoRanking.cpp).
  void Timer_UpdateCMTimer();
  void ShowNextCMItem();
  void EnableUpdateCMTimer() override;  // the reader thread's hand-over
  void HighlightAmazonImage();
  void UnhighlightAmazonImage();
  void Label_AmazonItemTitleClick();
  void Image_AmazonImageClick();
  void Label_AmazonCategoryClick();
  void Label_AmazonNextItemClick();
  // Terminates the shop thread and joins it; when the join runs out of time the settings
  // are saved and the process leaves. Later calls do nothing.
  void StopRankingReader();
  AmazonReaderThread* RankingReader() const noexcept { return readerThread_.get(); }
  const TThumbnailCanvas& Thumbnail() const noexcept { return thumbnail_; }

  // Components.
  QWidget* Panel_Top;
  TPanel* PanelSearch;
  QLineEdit* EditQuery;
  TPanel* PanelGoogle;
  TPanel* PanelAmazon;
  TPanel* PanelRakuten;
  TPanel* PanelCommunity;
  TPanel* PanelDiary;
  TPanel* PanelAlbum;
  TPanel* PanelList;
  TPageControl* PageControl_Center;
  TTabSheet* TabSheet_NewItem;
  TTabSheet* TabSheet_ReceiveMessages;
  TTabSheet* TabSheet_LoginTime;
  TTabSheet* TabSheet_Footprint;
  TTabSheet* TabSheet_DiaryDraft;
  TTabSheet* TabSheet_Community;
  TStringGrid* StringGridNewItem;
  TStringGrid* StringGrid_ReceiveMessages;
  TPanel* Panel_MessageCtrl;
  TPanel* Label_InBoxPrev;
  TPanel* Label_InBoxUpdate;
  TPanel* Label_InBoxNext;
  TStringGrid* StringGrid_LastLoginTime;
  TPanel* Panel_UpdateLastLoginTime;
  TPanel* Label_UpdateLastLoginTimePrev;
  TPanel* Label_UpdateLastLoginTime;
  TPanel* Label_UpdateLastLoginTimeNext;
  TPanel* Panel_AccessCount;
  TStringGrid* StringGrid_Footprint;
  TPanel* Panel_UpdateFootprint;
  TPanel* Label_UpdateFootprint;
  TPanel* Panel_DiaryClient;
  TPageControl* PageControl_Diary;
  TTabSheet* TabSheet_MyJuboNewDiary;
  TTabSheet* TabSheet_MyJuboDiaryComment;
  TTabSheet* TabSheet_DiaryComment;
  TTabSheet* TabSheet_MyDiaryList;
  TTabSheet* TabSheet_DraftForDiary;
  TStringGrid* StringGrid_MyJuboNewDiary;
  TStringGrid* StringGrid_MyJuboDiaryCommnet;
  TStringGrid* StringGrid_DiaryComment;
  TStringGrid* StringGrid_MyDiaryList;
  TPanel* Panel_DirayDraftTitle;
  TStringGrid* StringGrid_DiaryDraft;
  TPanel* Panel_Diary;
  TPanel* Panel_WriteDiary;
  TPanel* Panel_CommunityClient;
  TPageControl* PageControl_Community;
  TTabSheet* TabSheet_NewTopics;
  TTabSheet* TabSheet_CommunityTopic;
  TStringGrid* StringGrid_NewTopics;
  TPanel* Panel_CommunityList;
  QComboBox* ComboBox_CommunityList;
  QWidget* Panel_CommunityTopics;
  TStringGrid* StringGrid_CommunityTopics;
  TPanel* PanelLinks;
  TPanel* Panel_ShowLink;
  TPanel* Panel_SendMessage;
  TPanel* Panel_CM;
  TPanel* Panel_CM_Image;
  TPanel* Panel_AmazonImage;
  TPanel* Image_AmazonImage;
  TPanel* Panel_CMClient;
  TPanel* Label_AmazonCategory;
  TPanel* Label_AmazonItemTitle;
  TPanel* Panel_AmazonNext;
  TPanel* Label_AmazonNextItem;
  TPanel* Panel_AmazonPad;
  QMenu* PopupMenu_ComuSearch;
  QAction* N_CommuSMember;
  QAction* N_CommuSDate;
  TObserver Observer_InstantJubo;  // attached to the settings model by the start-up code
  platform::TTimer Timer_UpdateCM;
  platform::TTimer Timer_SaveBounds;

  // State.
  int hotRow = 0;
  std::list<std::unique_ptr<jubo::INewItem>> newItems;  // in the order added
  std::vector<std::uint32_t> newItemColors;            // per grid row (0x00BBGGRR); 0 for the header
  std::string cmItemURL;
  CAmazonRankingList rankingList;
  AmazonRanking* currentRanking = nullptr;
  int cmItemIndex = 0;
  bool firstCMTick = true;
  std::vector<jubo::MessageListItem> inboxList;
  int inboxPage = 1;
  bool inboxHasNext = false;
  bool cmImageHot = false;
  bool placed = false;
  bool restoring = false;
  bool cmActive = false;
  bool profileReady = false;
  bool communityListReady = false;
  QColor tabColor;
  QColor recentLoginColor;
  int lastLoginPage = 1;
  bool lastLoginHasNext = false;
  jubo::DiaryList myDiaryList;
  std::vector<jubo::DiarySummary> commentList;
  std::vector<jubo::DiarySummary> diaryResList;
  std::vector<jubo::DiarySummary> newFriendDiaryList;
  std::vector<jubo::TopicSummary> topicBBSList;
  std::vector<jubo::DetailTopic> newTopicList;
  int newTopicPage = 0;
  int chosenCommunityID = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildSearchBox();
  void BuildPages();
  void ConnectNewItemGrid();
  void BuildFeaturePages();
  void BuildDiaryCommunityPages();
  void BuildLinkButtons();
  void BuildRankingPanel();
  void WatchMouse(QWidget* control);
  void MoveOrResizeStepped();
  // The service's site followed by path.
  static std::string ServicePage(const std::string& path);
  // The hot-row rule of the grids: the row under the mouse within 0 .. row count - 1,
  // 0 outside the rows; when it changed the row becomes current and the grid is repainted.
  bool SetHotRow(TStringGrid* grid, int row, bool overRow);
  void ShowListLoading(TStringGrid* grid);
  // A list's rows for the result value: the texts for 1 (one row "見付かりませんでした" for
  // none), the error row for -1, "リスト取得中" otherwise.
  void ShowListResult(TStringGrid* grid, int result, const std::vector<QString>& rows);
  TPanel* LinkLabel(QWidget* parent, const char* caption);
  void SetInboxLabelsEnabled(bool enabled);
  void SetLastLoginLabelsEnabled(bool enabled);
  // Whether a list grid's rows show its list's entries (after a read with entries), and not a
  // waiting, error or empty row: a click on such a row must not open an entry it does not show,
  // such as one a failed read left in the list.
  void SetShowsEntries(const TStringGrid* grid, bool shows);
  bool ShowsEntries(const TStringGrid* grid) const;

  windows::IMainFormServices& mainForm_;
  platform::MessageReceiver receiver_;
  TThumbnailCanvas thumbnail_;
  std::unique_ptr<AmazonReaderThread> readerThread_;  // declared after the rankings: goes first
  bool readerStopped_ = false;
  bool reflagging_ = false;  // ApplyTopMost hides and shows the window again
  // A move event that comes while the window moves itself back onto the desktop is not
  // corrected again; nor is one that asks for the correction last asked for, which the window
  // manager did not meet (on a scaled screen the place given is not always the place asked).
  bool correcting_ = false;
  std::optional<QPoint> unmetCorrection_;
  std::vector<const TStringGrid*> gridsShowingEntries_;
};

// The instant window; set by the start-up code.
extern TForm_Info* Form_Info;
