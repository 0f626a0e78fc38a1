#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/TrayIcons.h"
#include "common/AtScopeEnd.h"
#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"
#include "platform/qt/ShowUnasked.h"
#include "platform/qt/VirtualKeys.h"
#include "service/commands/CommandMessages.h"
#include "service/tables/Database.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/ProgramFolder.h"
#include "windows/HotKeyEdit.h"
#include "windows/InfoUnit.h"
#include "windows/SettingUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

TForm_Alert* Form_Alert = nullptr;
std::vector<QWidget*> OpenChildForms;

namespace {

constexpr const char* kCloseTitle = "終了確認";
constexpr const char* kSendingQuestion =
    "メッセージの送信が完了していません。\n送信を中断してアプリケーションを終了しますか？";
constexpr const char* kUploadQuestion =
    "日記のアップロードが完了していません。\nアップロード中断してアプリケーションを終了しますか？";

// The completion handlers, from kWmReadCommand on.
constexpr std::array<TForm_Alert::MessageHandler, 19> kHandlers = {
    &TForm_Alert::OnHomeRead,                // WM_APP+3
    &TForm_Alert::OnMyJuboListRead,          // WM_APP+4
    &TForm_Alert::OnMessageSent,             // WM_APP+5
    &TForm_Alert::OnNewMessagesRead,         // WM_APP+6
    &TForm_Alert::OnInboxMessageListRead,    // WM_APP+7
    &TForm_Alert::OnMessageRead,             // WM_APP+8
    &TForm_Alert::OnFootprintRead,           // WM_APP+9
    &TForm_Alert::OnLastLoginTimesRead,      // WM_APP+10
    &TForm_Alert::OnDiaryPublished,          // WM_APP+11
    &TForm_Alert::OnMyProfileRead,           // WM_APP+12
    &TForm_Alert::OnCommunityListRead,       // WM_APP+13
    &TForm_Alert::OnTopicListRead,           // WM_APP+14
    &TForm_Alert::OnNewTopicsFound,          // WM_APP+15
    &TForm_Alert::OnMyDiaryListRead,         // WM_APP+16
    &TForm_Alert::OnCommentListRead,         // WM_APP+17
    &TForm_Alert::OnDiaryResListRead,        // WM_APP+18
    &TForm_Alert::OnNewFriendDiaryListRead,  // WM_APP+19
    &TForm_Alert::OnTopicBBSListRead,        // WM_APP+20
    &TForm_Alert::OnTopicListForInfoRead,    // WM_APP+21
};
static_assert(jubo::kWmReadTopicListForInfoCommand - jubo::kWmReadCommand + 1 == kHandlers.size());

}  // namespace

TForm_Alert::TForm_Alert(platform::QtMessageSink& sink, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      TrayRPopupMenu(*this, this),
      ImageList1(MakeTrayIcons()),
      Timer_Check(this),
      JuboAlert_CTrayIcon(this),
      Timer_AlertWinHide(this),
      JuboAlert_ApplicationEvents(this),
      Timer_FootprintLog(this),
      receiver_(sink, [this](std::uint32_t message, platform::WParam wParam,
                             platform::LParam lParam) { WndProc(message, wParam, lParam); }),
      hotKey_(this) {
  setWindowTitle(QStringLiteral("Jubo Alert"));
  resize(201, 171);

  jubo::SetDatabasePath(jubo::PathToWide(jubo::DatabaseFilePath()));

  Timer_Check.SetEnabled(false);
  Timer_Check.SetInterval(kFirstCheckInterval);
  Timer_Check.SetOnTimer([this] { Timer_CheckTimer(); });
  Timer_FootprintLog.SetEnabled(false);
  Timer_FootprintLog.SetInterval(kFirstFootprintInterval);
  Timer_FootprintLog.SetOnTimer([this] { Timer_FootprintLogTimer(); });
  Timer_AlertWinHide.SetEnabled(false);
  Timer_AlertWinHide.SetInterval(10000);
  Timer_AlertWinHide.SetOnTimer([this] { Timer_AlertWinHideTimer(); });

  AlertObserver.SetOnUpdate([this](TObserver* sender) { AlertObserverUpdate(sender); });
  alerts_.SetPopupWaits([this] { return reads_.topicScan.Pending(); });
  JuboAlert_ApplicationEvents.SetOnActivate([this] { JuboAlert_ApplicationEventsActivate(); });
  JuboAlert_ApplicationEvents.SetOnDeactivate([this] { JuboAlert_ApplicationEventsDeactivate(); });
  JuboAlert_ApplicationEvents.SetOnMinimize([this] { JuboAlert_ApplicationEventsMinimize(); });
  hotKey_.SetOnHotKey([this](int id) { WndProc(kWmHotKey, static_cast<platform::WParam>(id), 0); });

  JuboAlert_CTrayIcon.SetIcons(ImageList1);
  JuboAlert_CTrayIcon.SetIconIndex(kTrayIconNormal);
  JuboAlert_CTrayIcon.SetHint("Jubo Alert");
  JuboAlert_CTrayIcon.SetRestoreOn(imNone);
  JuboAlert_CTrayIcon.SetPopupMenuOn(imNone);
  // A tray that shows menus itself opens this one on a right click; the others report the
  // click, and the mouse-up handler pops it up.
  JuboAlert_CTrayIcon.SetPopupMenu(&TrayRPopupMenu);
  JuboAlert_CTrayIcon.SetOnDblClick([this](TCTrayIcon* sender) { JuboAlert_CTrayIconDblClick(sender); });
  JuboAlert_CTrayIcon.SetOnMouseUp([this](TCTrayIcon* sender, TMouseButton button, TShiftState shift, int x, int y) {
    JuboAlert_CTrayIconMouseUp(sender, button, shift, x, y);
  });
  JuboAlert_CTrayIcon.Loaded();
  JuboAlert_CTrayIcon.SetVisible(true);

  worker_ = std::make_unique<THttpReadThread>(Handle());
}

TForm_Alert::~TForm_Alert() {
  // Normally done once the event loop has ended; here for a start that failed half-way.
  FormDestroy();
  if (Form_Alert == this) Form_Alert = nullptr;
}

bool TForm_Alert::WndProc(std::uint32_t message, platform::WParam wParam, platform::LParam /*lParam*/) {
  if (message == kWmHotKey) {
    platform::RunHandler([this] { ShowInstantWindow(); });
    return true;
  }
  if (message == kWmAlertSoundFailed) {
    platform::RunHandler([this] { alerts_.OnAlertSoundFailed(); });
    return true;
  }
  if (message == jubo::kWmHttpReadThreadTerminated) {
    platform::RunHandler([this, wParam] { OnWorkerTerminate(wParam != 0); });
    return true;
  }
  const MessageHandler handler = HandlerOf(message);
  if (!handler) return false;
  const int resultCode = static_cast<int>(wParam);
  if (DispatchWatcher watcher = dispatchWatcher_) {
    if (!watcher(message, resultCode, handler)) return true;
  }
  platform::RunHandler([this, handler, resultCode] { (this->*handler)(resultCode); });
  return true;
}

TForm_Alert::MessageHandler TForm_Alert::HandlerOf(std::uint32_t message) noexcept {
  if (message < jubo::kWmReadCommand || message > jubo::kWmReadTopicListForInfoCommand) return nullptr;
  return kHandlers[message - jubo::kWmReadCommand];
}

void TForm_Alert::PushCommand(std::unique_ptr<jubo::CCommand> command) {
  if (worker_ && !closing) worker_->PushCommand(std::move(command));
}

void TForm_Alert::WakeWorker() {
  if (worker_ && !closing) worker_->Wake();
}

void TForm_Alert::InitializeState() {
  alerts_.StartFromAcknowledged();
  if (Form_Info) {
    Form_Info->ApplyTopMost();
    Form_Info->RestoreBounds();
    Form_Info->ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
    // Opened with the run, not at a request of the user's at that moment: a program started at
    // login, or from a terminal the user goes on typing in, leaves the keys where they go.
    if (OptionContainer && OptionContainer->EnableOpenInstantJuboWithRun) platform::ShowUnasked(*Form_Info);
  }
  RegisterInstantHotKey();
}

void TForm_Alert::RegisterInstantHotKey() {
  // While the settings dialog is open the key stays free (a settings notification in the
  // meantime, a friend list read or a cycle chosen, must not take the old one back); OK
  // registers the new one.
  if (Form_Setting && Form_Setting->Editing()) return;
  const int code = OptionContainer ? OptionContainer->HotKeyCodeForInstant : 0;
  if (code == 0) return;
  if (!platform::IsDesktopHotKeyCode(code)) {
    // Grabbed for the whole desktop, a key that every program types would be lost to all of them.
    if (code != refusedHotKeyCode_) {
      refusedHotKeyCode_ = code;
      // Posted: at the start the settings are read before the console exists.
      const std::string line = "Instant Juboのショートカットキー " + THotKeyEdit::TextOfCode(code).toStdString() +
                               " はどのプログラムでも使うキーなので登録しません"
                               "（Ctrl か Alt との組み合わせ、または F1～F24 だけのキーにしてください）。";
      QMetaObject::invokeMethod(this, [line] { LogWarn(line); }, Qt::QueuedConnection);
    }
    return;
  }
  // Refused when another program holds the key: nothing changes then.
  hotKey_.Register(kInstantHotKeyId, code);
}

void TForm_Alert::UnregisterInstantHotKey() { hotKey_.Unregister(kInstantHotKeyId); }

void TForm_Alert::ShowInstantWindow() {
  if (!Form_Info) return;
  Form_Info->show();
  Form_Info->raise();
  Form_Info->activateWindow();
  Form_Info->FocusSearchBox();
}

void TForm_Alert::AlertObserverUpdate(TObserver* /*sender*/) {
  if (!OptionContainer) return;
  // A first check still pending after a start or a resume keeps its 3000 ms.
  if (Timer_Check.Interval() != kFirstCheckInterval) Timer_Check.SetInterval(OptionContainer->Cycle());
  RegisterInstantHotKey();
  if (OptionContainer->EnableLoggingFootprint && !Timer_FootprintLog.Enabled() && !reads_.footprint.Pending()) {
    Timer_FootprintLog.SetEnabled(true);
  }
}

void TForm_Alert::Timer_AlertWinHideTimer() {
  Timer_AlertWinHide.SetEnabled(false);  // one countdown per showing
  if (OptionContainer && OptionContainer->EnableAppeaseWithAlertWindow) alerts_.AcknowledgeNotification();
  // Hidden also when the acknowledgement could not be stored and the alert stays pending.
  if (Form_AlertWindow) Form_AlertWindow->hide();
}

void TForm_Alert::OnWorkerTerminate(bool endedByException) {
  if (closing) return;
  // The worker has ended for good: nothing is queued into it again and no new one starts.
  if (worker_) {
    worker_->Join(THttpReadThread::kStopTimeout);
    worker_.reset();
  }
  throw std::runtime_error(endedByException ? "Fatal error occur" : "Unknown error occur");
}

void TForm_Alert::JuboAlert_ApplicationEventsMinimize() {
  if (Form_AlertWindow) Form_AlertWindow->hide();
  if (Form_Setting) Form_Setting->hide();
  if (Form_Info) Form_Info->hide();
}

void TForm_Alert::JuboAlert_ApplicationEventsActivate() {
  if (Form_Info) Form_Info->ApplyTopMost();
}

void TForm_Alert::JuboAlert_ApplicationEventsDeactivate() {
  if (Form_Info) Form_Info->ApplyTopMost();
}

void TForm_Alert::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  platform::RunHandler([this, &canClose] { FormCloseQuery(canClose); });
  if (!canClose) {
    event->ignore();
    return;
  }
  platform::RunHandler([this] { FormClose(); });
  event->accept();
  QCoreApplication::quit();
}

void TForm_Alert::FormCloseQuery(bool& canClose) {
  canClose = true;
  if (!continuingClose_) {
    sendConsent_.Withdraw();
    uploadConsent_.Withdraw();
  }
  if (sendConsent_.Unasked(reads_.sends.Pending()) || uploadConsent_.Unasked(reads_.uploads.Pending())) {
    canClose = false;
    AskBeforeClosing();
    return;
  }
  // The open message and diary windows close first; one that stays open (a window asking
  // whether its text goes) keeps the program running for now.
  const std::vector<QPointer<QWidget>> forms(OpenChildForms.begin(), OpenChildForms.end());
  closingChildForms_ = true;
  const AtScopeEnd closedChildForms([this] { closingChildForms_ = false; });
  for (const QPointer<QWidget>& form : forms) {
    if (form && !form->close()) {
      canClose = false;
      return;
    }
  }
}

void TForm_Alert::AskBeforeClosing() {
  if (closeQuestionOpen_) return;  // the user is being asked already; the form closes again after
  closeQuestionOpen_ = true;
  // Both questions are asked when both are pending, the sending one first; closing goes
  // ahead only when every one asked is answered Yes. Each Yes lets go what was queued when
  // its question was asked, no more. The answers come from the event loop (at once from a
  // recorder): the form closes again from there, never inside closeEvent.
  const QPointer<TForm_Alert> self(this);
  const auto finish = [self](bool closeNow) {
    if (!self) return;
    self->closeQuestionOpen_ = false;
    if (closeNow) QMetaObject::invokeMethod(self, [self] { self->CloseAgain(); }, Qt::QueuedConnection);
  };
  const auto askUpload = [self, finish](bool yesSoFar) {
    if (!self) return;
    if (!self->uploadConsent_.Unasked(self->reads_.uploads.Pending())) {
      finish(yesSoFar);
      return;
    }
    const std::uint64_t asked = self->uploadConsent_.Newest(self->reads_.uploads.Pending());
    platform::Ask(kUploadQuestion, kCloseTitle, [self, finish, yesSoFar, asked](platform::MessageBoxResult answer) {
      const bool yes = answer == platform::MessageBoxResult::Yes;
      if (self && yes) self->uploadConsent_.LetGo(asked);
      finish(yesSoFar && yes);
    });
  };
  if (!sendConsent_.Unasked(reads_.sends.Pending())) {
    askUpload(true);
    return;
  }
  const std::uint64_t asked = sendConsent_.Newest(reads_.sends.Pending());
  platform::Ask(kSendingQuestion, kCloseTitle, [self, askUpload, asked](platform::MessageBoxResult answer) {
    const bool yes = answer == platform::MessageBoxResult::Yes;
    if (self && yes) self->sendConsent_.LetGo(asked);
    askUpload(yes);
  });
}

void TForm_Alert::ContinueClosing() {
  // A child window's answer lets no send or upload go: one pending now that this close has
  // not let go (also one queued while that window asked) is asked about first.
  CloseAgain();
}

void TForm_Alert::CloseAgain() {
  continuingClose_ = true;
  const AtScopeEnd continued([this] { continuingClose_ = false; });
  close();
}

void TForm_Alert::FormClose() { CloseChildForms(); }

void TForm_Alert::CloseChildForms() {
  // A window's close handler removes it from the list; the walk goes over a copy, and a
  // window that another one's close took with it is passed over.
  std::vector<QPointer<QWidget>> forms(OpenChildForms.begin(), OpenChildForms.end());
  for (const QPointer<QWidget>& form : forms) {
    if (form) form->close();
  }
  OpenChildForms.clear();
}

void TForm_Alert::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Timer_Check.SetEnabled(false);
  Timer_FootprintLog.SetEnabled(false);
  UnregisterInstantHotKey();
  BeginClosing();
  // The sound thread stops along with the worker, and both within the worker's bound: a sound
  // server that does not answer holds that thread in its library, and Quit still ends in time.
  const auto deadline = std::chrono::steady_clock::now() + THttpReadThread::kStopTimeout;
  alerts_.AlertSound().RequestStop();
  const auto saveSettings = [] {
    if (OptionContainer) OptionContainer->Save();
  };
  if (worker_) {
    // A command still running writes into this form's containers and the working-state
    // container: they go only once the worker has ended. When it does not end in time,
    // nothing is destroyed: the settings are saved and the process leaves.
    StopWorkerOrLeave(*worker_, THttpReadThread::kStopTimeout, saveSettings);
    worker_.reset();
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (!alerts_.AlertSound().Join(std::max(left, std::chrono::milliseconds{0}))) {
    // Held in the sound library: it reaches nothing of the program's, but the library's own
    // exit handlers would run under it. Nothing is destroyed; the process leaves.
    saveSettings();
    std::quick_exit(0);
  }
}

void RegisterChildForm(QWidget* form) { OpenChildForms.push_back(form); }

void UnregisterChildForm(QWidget* form) { std::erase(OpenChildForms, form); }
