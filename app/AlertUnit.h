#pragma once
// The main form: a widget that is never shown. It owns the tray icon, the timers, the worker
// thread and the containers every command writes into, queues every command and handles
// every command's completion message in its window procedure (WndProc).
//
// Its implementation is split by concern: AlertUnit.cpp (construction, window procedure,
// close, hot key, child windows, settings observer, application events), AlertCheck.cpp
// (check cycle and home result), AlertNotify.cpp (summary, notifiers, acknowledgement),
// AlertTray.cpp (tray menu, page opening), AlertSession.cpp (browser session, timer arming),
// AlertLists.cpp (reads for the windows), AlertMessages.cpp, AlertDiary.cpp,
// AlertTopicScan.cpp, AlertFootprint.cpp, AlertFriends.cpp.
//
// Threads: a command writes only into containers of this form's own (never into a window or
// the working state): from its push until its completion message has been handled here, the
// containers, error text and page numbers handed to it belong to the worker, and the main
// thread does not touch them in between. The handler then copies or moves what a window or
// the working state is to have (the reads for the windows: app/ListRead.h). Closing stops and
// joins the worker before any of them is destroyed (FormDestroy).
#include "app/AlertSummary.h"
#include "app/ListRead.h"
#include "components/CTrayIcon.h"
#include "components/ModelObs.h"
#include "platform/MessageSink.h"
#include "platform/SoundPlayer.h"
#include "platform/qt/ApplicationEvents.h"
#include "platform/qt/GlobalHotKey.h"
#include "platform/qt/MessageReceiver.h"
#include "platform/qt/Timer.h"
#include "service/commands/Command.h"
#include "service/commands/HttpReadThread.h"
#include "service/http/Account.h"
#include "service/pages/CommunityItem.h"
#include "service/pages/DetailTopic.h"
#include "service/pages/DiaryList.h"
#include "service/pages/DiarySummary.h"
#include "service/pages/Footprint.h"
#include "service/pages/HomeInfo.h"
#include "service/pages/HomeLog.h"
#include "service/pages/JuboProfile.h"
#include "service/pages/LastLoginTime.h"
#include "service/pages/MessageListItem.h"
#include "service/pages/MyJubo.h"
#include "service/pages/ReceiveMessage.h"
#include "service/pages/TopicSummary.h"
#include "state/OptionContainerOwner.h"
#include "windows/DiaryEntry.h"
#include "windows/MainFormServices.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

// The hot key's message; its id is not looked at.
constexpr std::uint32_t kWmHotKey = 0x0312;
constexpr int kInstantHotKeyId = 1;

// The timers' intervals until the first check and the first visitor read after a start.
constexpr int kFirstCheckInterval = 3000;
constexpr int kFirstFootprintInterval = 500;

// Tray icon indexes.
constexpr int kTrayIconAlert = 0;
constexpr int kTrayIconPaused = 1;
constexpr int kTrayIconNormal = 2;

class TForm_Alert : public QWidget, public windows::IMainFormServices, public IOptionContainerOwner {
 public:
  // A completion handler takes the command's result code (jubo::kResultSuccess, ...).
  using MessageHandler = void (TForm_Alert::*)(int resultCode);

  // Registers its window with sink (which must outlive it) and starts the worker.
  explicit TForm_Alert(platform::QtMessageSink& sink, QWidget* parent = nullptr);
  ~TForm_Alert() override;  // stops the worker first when FormDestroy has not run

  // The handle handed to every command.
  platform::WindowHandle Handle() const noexcept { return receiver_.Handle(); }

  // Dispatches the completion messages, the worker's end and the hot key to their handlers
  // (inside platform::RunHandler); false for any other message, which nothing handles.
  bool WndProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam);
  // The completion handler of message, or null.
  static MessageHandler HandlerOf(std::uint32_t message) noexcept;

  // Tests watch the dispatch: called on the main thread for each dispatched completion
  // message before its handler; the handler runs only when the watcher returns true.
  using DispatchWatcher = std::function<bool(std::uint32_t message, int resultCode, MessageHandler handler)>;
  void SetDispatchWatcher(DispatchWatcher watcher) { dispatchWatcher_ = std::move(watcher); }

  // Queues a command for the worker; the caller wakes it once it has queued what it wants to
  // run. Once the worker has ended (closing, or its end reported) the command is dropped.
  void PushCommand(std::unique_ptr<jubo::CCommand> command);
  void WakeWorker();
  // Null once the worker has ended.
  THttpReadThread* Worker() const noexcept { return worker_.get(); }

  // Called once by the settings store after the settings file has been read.
  void InitializeState() override;
  // Arms the check and visitor timers after importing the browser session.
  void ImportCookiesAndStartTimers() override;
  jubo::CHomeLog& AcknowledgedHomeLog() override { return acknowledgedHomeLog; }
  void RegisterInstantHotKey() override;
  void UnregisterInstantHotKey() override;
  void ShowInstantWindow();
  void AlertObserverUpdate(TObserver* sender);
  // The worker has ended: an error unless the program is closing.
  void OnWorkerTerminate(bool endedByException);

  void JuboAlert_ApplicationEventsMinimize();
  void JuboAlert_ApplicationEventsActivate();
  void JuboAlert_ApplicationEventsDeactivate();

  // Close sequence: closing the form asks FormCloseQuery, then runs FormClose and ends the
  // event loop; the start-up code runs FormDestroy when the loop has ended.
  // While a message send or diary upload is pending, FormCloseQuery refuses and asks; the
  // questions answer later, and Yes to every one closes the form again without asking them
  // again. A child window's own Yes to a question its closing asked (ClosingChildForms)
  // closes the form again too (ContinueClosing), asking about what is pending then.
  void FormCloseQuery(bool& canClose);
  // Closes the form again, as a close that a child window held up goes on.
  void ContinueClosing() override;
  // True while FormCloseQuery closes the message and diary windows.
  bool ClosingChildForms() const noexcept override { return closingChildForms_; }
  void FormClose();
  // Stops the timers, unregisters the hot key, sets closing and stops the worker, joining
  // it (when the join runs out of time the settings are saved and the process leaves).
  // Runs once; later calls do nothing.
  void FormDestroy();
  void CloseChildForms();
  // For the windows: the closing flag below, the list of open child windows, the popup.
  bool Closing() const override { return closing; }
  void UnregisterChildForm(QWidget* form) override;
  windows::PopupRoom AlertPopupRoom(const QWidget& opening) const override;

  // Timers and tray events.
  void Timer_CheckTimer();
  void Timer_FootprintLogTimer();
  void Timer_AlertWinHideTimer();
  void JuboAlert_CTrayIconDblClick(TCTrayIcon* sender);
  void JuboAlert_CTrayIconMouseUp(TCTrayIcon* sender, TMouseButton button, TShiftState shift, int x, int y);

  // Pages in the user's browser: the chosen browser, else the desktop's default handler;
  // only http and https addresses. False, with a warning in the console, when no browser
  // started. ForegroundForPopup pops the tray menu up at the cursor.
  bool OpenURL(const std::string& url) override;
  void ForegroundForPopup() override;

  // Reads for the windows (AlertLists.cpp). A starter answers whether it took the request:
  // while a read of its kind is pending it touches nothing the window handed it (the inbox
  // and last-login starters call the window back with 0); the pending flag is that guard.
  // Taking it, it empties the list (and sets the page cell) and queues a command that fills
  // the kind's record below; the kind's handler moves the record into the window's list,
  // page cell and has-next flag (the last logins: into the working state) before it calls
  // the window back. The error text is the worker's until then.
  bool StartReadInboxMessageList(std::vector<jubo::MessageListItem>& list, int page, bool& hasNext) override;
  bool StartReadLastLoginTimes(int page, bool& hasNext) override;
  bool StartReadMyDiaryList(jubo::DiaryList& list, int page) override;
  bool StartReadCommentList(std::vector<jubo::DiarySummary>& list) override;
  bool StartReadDiaryResList(std::vector<jubo::DiarySummary>& list) override;
  bool StartReadNewFriendDiaryList(std::vector<jubo::DiarySummary>& list) override;
  bool StartReadTopicBBSList(std::vector<jubo::TopicSummary>& list, int communityId) override;
  bool StartReadTopicListForInfo(std::vector<jubo::DetailTopic>& list, int& pageCell, int page) override;
  bool InboxListPending() const override { return inboxListPending; }
  bool LastLoginPending() const override { return lastLoginPending; }
  bool MyDiaryListPending() const override { return myDiaryListPending; }
  bool CommentListPending() const override { return commentListPending; }
  bool DiaryResListPending() const override { return diaryResListPending; }
  bool NewFriendDiaryListPending() const override { return newFriendDiaryListPending; }
  bool TopicBBSListPending() const override { return topicBBSListPending; }
  bool TopicListForInfoPending() const override { return topicListForInfoPending; }
  // The visitors of the instant window (AlertFootprint.cpp).
  void StartReadFootprintForInfo() override;
  void QueueFootprintRead(const wchar_t* startedText);
  // The friend list (AlertFriends.cpp).
  void StartReadMyJuboList() override;

  // Messages (AlertMessages.cpp). Subject and body are EUC-JP bytes. Every queued send keeps
  // its own error text and what was composed: a send that fails is shown to the user with
  // its text in a new message window.
  void StartSendMessage(int recipientId, const std::string& subject, const std::string& body) override;
  void StartReplyMessage(int recipientId, const std::string& subject, const std::string& body,
                         const std::string& replyToMessageId) override;
  void QueueWait() override;
  void PM_SendMessageClick() override;
  void ShowReceivedMessage(const jubo::ReceiveMessage& message);
  void StartReadNewMessages();
  // False when a message read is pending (the request is ignored).
  bool StartReadMessage(const std::wstring& messageId) override;

  // Diary editors and publishing (AlertDiary.cpp): a new entry, and a draft of the local
  // database. sender is not read.
  void PM_WriteDiaryClick(QObject* sender = nullptr) override;
  void OpenDiaryPublisherWithText(int draftId) override;
  // Queues the publishing of an entry (EUC-JP title and body). entry is what the editor showed:
  // a publishing that fails opens it again in a new editor. draftId, when not -1, names the
  // draft that is deleted once the entry has been published. False when nothing was queued.
  bool StartDiaryPublish(const std::string& title, const std::string& body, windows::DiaryEntry entry,
                         int draftId = -1) override;
  // A draft saved again while its entry is still being published holds text the entry does
  // not: that publishing no longer deletes it.
  void KeepDraftOnPublish(int draftId) override;

  // The check cycle and the home-page result (AlertCheck.cpp). A tick queues the home read
  // (and the community topic scan when it is on) unless one is still queued or running.
  bool HasAccount() const;
  // The settings' login for a command; empty without settings.
  jubo::CAccount Account() const;
  void PM_PauseClick();
  void FilterForAlert(jubo::CHomeInfo& info);
  void FilterForList(jubo::CHomeInfo& info);

  // Alerts and acknowledgement (AlertNotify.cpp).
  void NotifyAlert(const AlertSummary& summary);
  void NotifyInstantList(const jubo::CHomeInfo& info);
  void StartAlertWindowHideTimer();
  void SetTrayIconIndex(char index);
  void SetOKNotifyVisible(bool visible);
  void SetTrayHint(const std::string& hint);  // UTF-8
  void AcknowledgeNotification() override;
  void PlayAlertSound(const std::string& path);
  const platform::SoundPlayer& AlertSound() const noexcept { return alertSound_; }
  // Tests watch what reaches the instant window's new-item list: called with every result
  // NotifyInstantList is given, before the list takes it.
  using InstantListWatcher = std::function<void(const jubo::CHomeInfo& info)>;
  void SetInstantListWatcher(InstantListWatcher watcher) { instantListWatcher_ = std::move(watcher); }

  // Tray menu (AlertTray.cpp).
  void TrayRPopupMenuPopup();
  void PM_SettingClick();
  void PM_OpenJuboClick();
  void PM_OCInstantJuboClick();
  void PM_OpenCloseLogBrowserClick();
  void PM_ConsoleClick();
  void PM_OKNotifyClick();
  void PM_AboutClick();
  void PM_QuitClick();
  void PM_TestMenuItemClick();
  void SetCycleByIndex(int index);  // the cycle items
  void ShowAbout();

  // Reads the home-page result starts besides the friend list and the new messages (below;
  // their results: AlertTopicScan.cpp, AlertFriends.cpp).
  void StartTopicScan();
  void StartReadTopicListPage();
  // The scan has ended, whether it found anything or failed.
  void EndTopicScan();
  void StartReadMyProfile();
  void StartReadCommunityList();
  // The own user id: the working-state profile's (a profile read fills a record of its own).
  int OwnUserId() const;

  // Completion handlers, one per command kind.
  void OnHomeRead(int resultCode);
  void OnMyJuboListRead(int resultCode);
  void OnMessageSent(int resultCode);
  void OnNewMessagesRead(int resultCode);
  void OnInboxMessageListRead(int resultCode);
  void OnMessageRead(int resultCode);
  void OnFootprintRead(int resultCode);
  void OnLastLoginTimesRead(int resultCode);
  void OnDiaryPublished(int resultCode);
  void OnMyProfileRead(int resultCode);
  void OnCommunityListRead(int resultCode);
  void OnTopicListRead(int resultCode);
  void OnNewTopicsFound(int resultCode);
  void OnMyDiaryListRead(int resultCode);
  void OnCommentListRead(int resultCode);
  void OnDiaryResListRead(int resultCode);
  void OnNewFriendDiaryListRead(int resultCode);
  void OnTopicBBSListRead(int resultCode);
  void OnTopicListForInfoRead(int resultCode);

  // Components.
  std::vector<QIcon> ImageList1;  // tray icons: kTrayIconAlert, kTrayIconPaused, kTrayIconNormal
  QMenu* TrayRPopupMenu;
  std::vector<QIcon> Menu_ImageList;  // the menu's pictures; an item's index is its "picture" property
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
  // The cycle item of a cycle table index (0 CT_1MIN to 8 CT_01HOUR, TForm_Setting::CycleToIndex);
  // null past the table.
  QAction* CycleItem(int index) const;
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
  platform::TTimer Timer_Check;
  TCTrayIcon JuboAlert_CTrayIcon;
  platform::TTimer Timer_AlertWinHide;
  TObserver AlertObserver;  // attached to the settings model by the start-up code
  platform::TApplicationEvents JuboAlert_ApplicationEvents;
  platform::TTimer Timer_FootprintLog;

  // State (the worker comes last so that it goes first).
  bool running = true;
  bool homeReadPending = false;  // a home read is queued or running
  jubo::CHomeLog acknowledgedHomeLog;
  jubo::CHomeLog workingHomeLog;
  jubo::CHomeInfo visitorHomeInfo;
  jubo::CHomeInfo homeInfo;
  std::string homeReadError;
  std::string myJuboListError;
  std::string sendError;
  std::string newMessagesError;
  std::string inboxListError;
  std::string messageReadError;
  std::string footprintError;
  std::string lastLoginError;
  std::string uploadError;
  std::string profileError;
  std::string communityListError;
  std::string topicScanError;
  std::string myDiaryListError;
  std::string commentListError;
  std::string diaryResListError;
  std::string newFriendDiaryListError;
  std::string topicBBSListError;
  std::string topicListForInfoError;
  AlertSummary alertSummary;
  int topicPage = 0;
  int requestedTopicPage = 0;
  bool closing = false;
  bool myJuboListPending = false;
  bool inboxListPending = false;
  bool messagePending = false;
  bool footprintPending = false;
  bool lastLoginPending = false;
  bool communityListPending = false;
  bool profilePending = false;
  bool topicScanPending = false;
  bool firstTopicScan = true;
  // An alert came while a community scan went on: its popup shows when the scan ends.
  bool popupHeldForScan_ = false;
  bool myDiaryListPending = false;
  bool commentListPending = false;
  bool diaryResListPending = false;
  bool newFriendDiaryListPending = false;
  bool topicBBSListPending = false;
  bool topicListForInfoPending = false;
  int profileRetryCount = 0;
  unsigned pendingSendCount = 0;
  // One entry per queued send or reply, in queue order (the worker answers in that order).
  struct QueuedSend {
    int recipientId = 0;
    std::string subject;  // EUC-JP
    std::string body;     // EUC-JP
    std::string replyToMessageId;  // empty for a new message
    std::string error;             // the command's own error text
  };
  std::list<QueuedSend> queuedSends;
  unsigned pendingUploadCount = 0;
  std::vector<jubo::ReceiveMessage> newMessages;
  std::vector<jubo::DetailTopic> scannedTopics;
  std::vector<jubo::DetailTopic> newTopics;
  jubo::ReceiveMessage receivedMessage;
  jubo::FootprintList footprints;
  jubo::CCommunityList communityList;
  std::vector<jubo::MyJubo> myJuboList;
  jubo::JuboProfile profileRead;  // filled by the profile read; copied into the working state
  // What the reads for the windows fill, handed over by their handlers (app/ListRead.h): into
  // the instant window's lists, flags and page cell, and the working state's last logins.
  ListRead<std::vector<jubo::MessageListItem>> inboxListRead;
  ListRead<std::vector<jubo::LastLoginTime>> lastLoginRead;
  ListRead<jubo::DiaryList> myDiaryListRead;
  ListRead<std::vector<jubo::DiarySummary>> commentListRead;
  ListRead<std::vector<jubo::DiarySummary>> diaryResListRead;
  ListRead<std::vector<jubo::DiarySummary>> newFriendDiaryListRead;
  ListRead<std::vector<jubo::TopicSummary>> topicBBSListRead;
  ListRead<std::vector<jubo::DetailTopic>> topicListForInfoRead;
  // The queued diary publishings in queue order, each with an error text of its own (the
  // latest failure's is copied into uploadError), the draft it publishes and the entry as
  // its editor showed it.
  struct DiaryUpload {
    std::string error;
    int draftId = -1;
    windows::DiaryEntry entry;
  };
  std::deque<std::unique_ptr<DiaryUpload>> diaryUploads;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildTrayMenu();
  void AskBeforeClosing();
  // Closes the form again without asking about pending sends and uploads: every question
  // about them was answered Yes.
  void CloseConfirmed();

  // The questions about pending sends and uploads were answered Yes: the next close query
  // (the one that answer brings) asks nothing.
  bool closeConfirmed_ = false;
  bool closeQuestionOpen_ = false;
  bool closingChildForms_ = false;

  platform::MessageReceiver receiver_;
  platform::GlobalHotKey hotKey_;
  DispatchWatcher dispatchWatcher_;
  InstantListWatcher instantListWatcher_;
  platform::SoundPlayer alertSound_;
  bool destroyed_ = false;
  std::unique_ptr<THttpReadThread> worker_;
};

// The main form; set by the start-up code.
extern TForm_Alert* Form_Alert;

// The message and diary windows that are open, in the order they registered.
extern std::vector<QWidget*> OpenChildForms;
void RegisterChildForm(QWidget* form);
// Removes every entry of form; nothing happens when it is not there.
void UnregisterChildForm(QWidget* form);
