#pragma once
// The main form: a widget that is never shown, the frame of the program's duties. It owns the
// components (the tray icon and its menu, the timers, the settings observer, the application
// events), the worker thread and one object per command kind (app/CommandReads.h: whether the
// kind is pending, the record and error text its command fills, its console texts). It queues
// every command and hands every command's completion message to its handler in its window
// procedure (WndProc), which hands the result on to the duty or window it belongs to. Its
// state is private; the windows reach it through windows::IMainFormServices
// (app/WindowServices.h).
//
// The duties: the tray menu (app/TrayMenu.h), the alerts and their acknowledgement
// (app/AlertNotify.h), the instant window's list reads (app/InstantReads.h), the messages
// (app/MessageTraffic.h), the diary publishing (app/DiaryUploads.h), the visitor read
// (app/FootprintReads.h) and the reads a home page starts (app/FollowUpReads.h).
//
// The form's own code is split by concern: AlertUnit.cpp (construction, window procedure,
// close, hot key, child windows, settings observer, application events), AlertCheck.cpp
// (check cycle and home result), AlertTray.cpp (the tray menu's handlers, page opening),
// AlertSession.cpp (browser session, timer arming), the handlers of the instant window's reads
// in AlertLists.cpp, and the other handlers beside the duty they hand over to, in
// AlertMessages.cpp, AlertDiary.cpp, AlertFootprint.cpp and FollowUpReads.cpp.
//
// Threads: a command writes only into its kind's record and error text (never into a window or
// the working state): from its push until its completion message has been handled here, they
// belong to the worker, and the main thread does not touch them in between. The handler then
// copies or moves what a window or the working state is to have (the reads for the windows:
// app/ListRead.h). Closing stops and joins the worker before any of them is destroyed
// (FormDestroy).
#include "app/AlertNotify.h"
#include "app/CloseConsent.h"
#include "app/CommandReads.h"
#include "app/DiaryUploads.h"
#include "app/FollowUpReads.h"
#include "app/FootprintReads.h"
#include "app/InstantReads.h"
#include "app/MessageTraffic.h"
#include "app/TrayMenu.h"
#include "app/WindowServices.h"
#include "components/CTrayIcon.h"
#include "components/ModelObs.h"
#include "platform/MessageSink.h"
#include "platform/qt/ApplicationEvents.h"
#include "platform/qt/GlobalHotKey.h"
#include "platform/qt/MessageReceiver.h"
#include "platform/qt/Timer.h"
#include "service/commands/Command.h"
#include "service/commands/HttpReadThread.h"
#include "service/http/Account.h"
#include "service/pages/HomeLog.h"
#include "service/pages/ReceiveMessage.h"
#include "state/OptionContainerOwner.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The hot key's message; its id is not looked at.
constexpr std::uint32_t kWmHotKey = 0x0312;
// The sound thread kept a sound that did not play.
constexpr std::uint32_t kWmAlertSoundFailed = platform::kWmApp + 0x80;
constexpr int kInstantHotKeyId = 1;

// The timers' intervals until the first check and the first visitor read after a start.
constexpr int kFirstCheckInterval = 3000;
constexpr int kFirstFootprintInterval = 500;

// Tray icon indexes.
constexpr int kTrayIconAlert = 0;
constexpr int kTrayIconPaused = 1;
constexpr int kTrayIconNormal = 2;

class TForm_Alert : public QWidget, public IOptionContainerOwner {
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

  // The components, for the start-up code and tests: the tray icons' pictures (kTrayIconAlert,
  // ...), the settings observer's model, the timers, the tray icon and the application events.
  const QIcon& TrayIconImage(int index) const { return ImageList1.at(static_cast<std::size_t>(index)); }
  void ObserveSettings(TModel* model) { AlertObserver.SetModel(model); }
  platform::TTimer& CheckTimer() noexcept { return Timer_Check; }
  platform::TTimer& FootprintLogTimer() noexcept { return Timer_FootprintLog; }
  platform::TTimer& AlertWinHideTimer() noexcept { return Timer_AlertWinHide; }
  TCTrayIcon& TrayIcon() noexcept { return JuboAlert_CTrayIcon; }
  TTrayRPopupMenu& TrayMenu() noexcept { return TrayRPopupMenu; }
  platform::TApplicationEvents& ApplicationEvents() noexcept { return JuboAlert_ApplicationEvents; }

  // False while the checks are paused (PM_PauseClick).
  bool Running() const noexcept { return running; }
  // From now on nothing is queued or woken for and no check starts: FormDestroy begins so
  // before it stops the worker.
  void BeginClosing() noexcept { closing = true; }
  // The alerts and their acknowledgement, with the home logs and what alerts (app/AlertNotify.h).
  AlertNotify& Alerts() noexcept { return alerts_; }

  // Called once by the settings store after the settings file has been read.
  void InitializeState() override;
  // Arms the check and visitor timers after importing the browser session.
  void ImportCookiesAndStartTimers() override;
  jubo::CHomeLog& AcknowledgedHomeLog() override { return alerts_.AcknowledgedHomeLog(); }
  // A stored key that is no desktop hot key (platform::IsDesktopHotKeyCode; a hand-edited
  // settings file) is not registered, and the console says so once.
  void RegisterInstantHotKey();
  void UnregisterInstantHotKey();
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
  // questions answer later, and Yes to every one closes the form again (CloseAgain). A
  // Yes lets go only the sends and uploads queued when it was asked: one queued while a
  // question was open is asked about before the program ends. A child window's own Yes to a
  // question its closing asked (ClosingChildForms) closes the form again too
  // (ContinueClosing). Both go on with what this close let go; a new close asks anew.
  void FormCloseQuery(bool& canClose);
  // Closes the form again, as a close that a child window held up goes on.
  void ContinueClosing();
  // True while FormCloseQuery closes the message and diary windows.
  bool ClosingChildForms() const noexcept { return closingChildForms_; }
  void FormClose();
  // Stops the timers, unregisters the hot key, sets closing and stops the worker and the sound
  // thread, joining both within the worker's bound (when a join runs out of time the settings
  // are saved and the process leaves).
  // Runs once; later calls do nothing.
  void FormDestroy();
  void CloseChildForms();
  // The program is ending (BeginClosing).
  bool Closing() const { return closing; }

  // Timers and tray events.
  void Timer_CheckTimer();
  void Timer_FootprintLogTimer();
  void Timer_AlertWinHideTimer();
  void JuboAlert_CTrayIconDblClick(TCTrayIcon* sender);
  void JuboAlert_CTrayIconMouseUp(TCTrayIcon* sender, TMouseButton button, TShiftState shift, int x, int y);

  // Pages in the user's browser: the chosen browser, else the desktop's default handler;
  // only http and https addresses. opened gets the outcome once it is known (a page that did not
  // open is told by a warning in the console that says why, and by the popup's line).
  // ForegroundForPopup pops the tray menu up at the cursor.
  void OpenURL(const std::string& url, windows::IMainFormServices::OpenedHandler opened = {});
  void ForegroundForPopup();

  // The command kinds, one read each (app/CommandReads.h): whether the kind is pending, the
  // record and error text its command fills. Tests arrange and watch them here.
  CommandReads& Reads() noexcept { return reads_; }
  // What the windows ask of the main form, answered by it and its duties (handed to every
  // window it builds).
  windows::IMainFormServices& Services() noexcept { return services_; }
  // The reads a home page result starts (app/FollowUpReads.h).
  FollowUpReads& FollowUps() noexcept { return followUps_; }

  // A new message window, and one that shows a message read (AlertMessages.cpp).
  void PM_SendMessageClick();
  // asked: the user asked for it and waits for it, so it comes with the focus; else (a check read
  // it) it shows as platform/qt/ShowUnasked.h says.
  void ShowReceivedMessage(const jubo::ReceiveMessage& message, bool asked = false);

  // A new diary editor (AlertDiary.cpp). sender is not read.
  void PM_WriteDiaryClick(QObject* sender = nullptr);

  // The check cycle and the home-page result (AlertCheck.cpp). A tick queues the home read
  // (and the community topic scan when it is on) unless one is still queued or running.
  bool HasAccount() const;
  // The settings' login for a command; empty without settings.
  jubo::CAccount Account() const;
  void PM_PauseClick();

  // The tray menu's handlers (AlertTray.cpp; the menu: app/TrayMenu.h).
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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Components.
  TTrayRPopupMenu TrayRPopupMenu;
  std::vector<QIcon> ImageList1;  // tray icons: kTrayIconAlert, kTrayIconPaused, kTrayIconNormal
  platform::TTimer Timer_Check;
  TCTrayIcon JuboAlert_CTrayIcon;
  platform::TTimer Timer_AlertWinHide;
  TObserver AlertObserver;  // attached to the settings model by the start-up code
  platform::TApplicationEvents JuboAlert_ApplicationEvents;
  platform::TTimer Timer_FootprintLog;

  // State (the command kinds' reads and the worker come last, the worker last of all so that
  // it goes first).
  bool running = true;
  bool closing = false;

  // What a successful home read brings: the follow-up reads, the monthly log, the alert and
  // the lists.
  void KeepHomeInfo();
  // Asks about the pending sends and uploads that this close has not let go.
  void AskBeforeClosing();
  // Closes the form again as part of the close under way (every question about pending
  // sends and uploads answered Yes, or a child window's Yes), keeping what it let go.
  void CloseAgain();

  // What the Yes answers of the close under way let go.
  CloseConsent sendConsent_;
  CloseConsent uploadConsent_;
  // True while CloseAgain closes the form: the close under way goes on.
  bool continuingClose_ = false;
  bool closeQuestionOpen_ = false;
  bool closingChildForms_ = false;

  platform::MessageReceiver receiver_;
  platform::GlobalHotKey hotKey_;
  // The stored hot-key code the console last said was not registered; 0 for none.
  int refusedHotKeyCode_ = 0;
  DispatchWatcher dispatchWatcher_;
  AlertNotify alerts_{JuboAlert_CTrayIcon, TrayRPopupMenu, Timer_AlertWinHide,
                     [handle = receiver_.Handle()] { platform::PostMessage(handle, kWmAlertSoundFailed, 0, 0); }};
  bool destroyed_ = false;
  // The duties: what the windows ask, the reads the home page starts, the visitor read.
  InstantReads instantReads_{*this};
  MessageTraffic messages_{*this};
  DiaryUploads diaries_{*this};
  FootprintReads footprints_{*this};
  FollowUpReads followUps_{*this};
  WindowServices services_{*this, instantReads_, messages_, diaries_, footprints_};
  CommandReads reads_;
  std::unique_ptr<THttpReadThread> worker_;
};

// The main form; set by the start-up code.
extern TForm_Alert* Form_Alert;

// The message and diary windows that are open, in the order they registered.
extern std::vector<QWidget*> OpenChildForms;
void RegisterChildForm(QWidget* form);
// Removes every entry of form; nothing happens when it is not there.
void UnregisterChildForm(QWidget* form);
