#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "app/VersionInfo.h"
#include "platform/UiServices.h"
#include "platform/qt/BrowserLauncher.h"
#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/TopicBBSListReader.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QAction>
#include <QCursor>
#include <QPointer>
#include <QString>

#include <string>

// The main form's handlers of the tray menu's items (the menu: TrayMenu.cpp), the tray icon's
// clicks and page opening.

namespace {

// The console says why, with the address.
void WarnUnopened(const std::string& url, const platform::BrowserOutcome& outcome) {
  using Kind = platform::BrowserOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Opened: break;
    case Kind::NotWebAddress: LogWarn("http・https以外のアドレスは開きません " + url); break;
    case Kind::NoBrowser:
      LogWarn("ブラウザが見つからないため、ページを開けませんでした（設定の「ブラウザ」タブか環境変数BROWSERで"
              "ブラウザを選べます） " + url);
      break;
    case Kind::NotStarted:
      LogWarn("ブラウザ " + outcome.program + " を起動できなかったため、ページを開けませんでした " + url);
      break;
    case Kind::Failed:
      LogWarn(outcome.program + " が終了コード " + std::to_string(outcome.exitStatus) +
              " で終わり、ページを開けませんでした " + url);
      break;
  }
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Shows a widget that is hidden, in front and with the keyboard focus (the user asked for it),
// and hides one that shows.
void Toggle(QWidget* window) {
  if (!window) return;
  if (window->isVisible()) {
    window->hide();
  } else {
    window->show();
    window->raise();
    window->activateWindow();
  }
}

template <class Entry>
void LogEntries(const char* heading, const std::vector<Entry>& entries) {
  LogInfo(heading);
  for (const Entry& entry : entries) {
    LogInfoW(entry.title + L" (" + std::to_wstring(entry.commentCount) + L")");
  }
}

}  // namespace

void TForm_Alert::TrayRPopupMenuPopup() {
  TrayRPopupMenu.ShowRunning(running);
  const bool infoShown = Form_Info && Form_Info->isVisible();
  TrayRPopupMenu.PM_OCInstantJubo->setText(Text(infoShown ? "Instant juboを閉じる(&I)" : "Instant juboを開く(&I)"));
  const bool browserShown = Form_LogBrowser && Form_LogBrowser->isVisible();
  TrayRPopupMenu.PM_OpenCloseLogBrowser->setText(
      Text(browserShown ? "ログブラウザを閉じる(&L)" : "ログブラウザを開く(&L)"));
  const bool consoleShown = Form_Console && Form_Console->isVisible();
  TrayRPopupMenu.PM_Console->setText(Text(consoleShown ? "コンソールを閉じる(&C)" : "コンソールを開く(&C)"));
  const int checked = TForm_Setting::CycleToIndex(OptionContainer ? OptionContainer->Cycle() : 0);
  for (int index = 0; QAction* cycle = TrayRPopupMenu.CycleItem(index); ++index) cycle->setChecked(index == checked);
}

void TForm_Alert::SetCycleByIndex(int index) {
  if (!OptionContainer) return;
  OptionContainer->SetCycle(TForm_Setting::IndexToCycle(index));
  OptionContainer->SaveAndNotify();
}

void TForm_Alert::PM_SettingClick() {
  if (!Form_Setting) return;
  Form_Setting->show();
  Form_Setting->raise();
  Form_Setting->activateWindow();
}

void TForm_Alert::PM_OpenJuboClick() {
  const bool alertPending = alerts_.AlertPending();
  OpenURL(ServiceTopUrl(), [this, alertPending](bool opened) {
    if (opened && alertPending) alerts_.AcknowledgeNotification();
  });
}

void TForm_Alert::PM_OCInstantJuboClick() { Toggle(Form_Info); }

void TForm_Alert::PM_OpenCloseLogBrowserClick() { Toggle(Form_LogBrowser); }

void TForm_Alert::PM_ConsoleClick() { Toggle(Form_Console); }

void TForm_Alert::PM_OKNotifyClick() { alerts_.AcknowledgeNotification(); }

void TForm_Alert::PM_AboutClick() { ShowAbout(); }

void TForm_Alert::PM_QuitClick() { close(); }

void TForm_Alert::ShowAbout() {
  std::string text = kProductName;
  text += std::string(" Ver. ") + kFileVersion + "\n\n";
  text += std::string("Copyright. ") + kLegalCopyright + "\n";
  text += std::string("Published by ") + kCompanyName;
  platform::MessageBox(text, "Jubo Alertのバージョン情報");
}

void TForm_Alert::PM_TestMenuItemClick() {
  if (!OptionContainer) return;
  const jubo::CAccount account = Account();
  std::vector<jubo::DiarySummary> friendDiaries, commentedDiaries, comments;
  jubo::ReadNewFriendDiaryList(account, friendDiaries);
  LogEntries("マイジュの最近の日記", friendDiaries);
  jubo::ReadDiaryResList(account, commentedDiaries);
  LogEntries("コメントした日記", commentedDiaries);
  jubo::ReadCommentList(account, comments);
  LogEntries("最近のコメント", comments);
  std::vector<jubo::TopicSummary> topics;
  jubo::ReadTopicBBSList(account, topics, kProgramCommunityId);
  LogEntries("最近のトピック", topics);
}

void TForm_Alert::JuboAlert_CTrayIconDblClick(TCTrayIcon* /*sender*/) {
  switch (OptionContainer ? OptionContainer->TrayIconDBClickBehavior : -1) {
    case 0:
      OpenURL(ServiceTopUrl(), [this](bool opened) {
        if (opened) alerts_.AcknowledgeNotification();
      });
      break;
    case 2: PM_PauseClick(); break;
    case 3: PM_OCInstantJuboClick(); break;
    case 4: ShowInstantWindow(); break;
    case 5: PM_SettingClick(); break;
    default: break;  // 1 and anything else: nothing
  }
}

void TForm_Alert::JuboAlert_CTrayIconMouseUp(TCTrayIcon* /*sender*/, TMouseButton /*button*/, TShiftState /*shift*/,
                                             int x, int y) {
  TrayRPopupMenu.popup(QPoint(x, y));
}

void TForm_Alert::ForegroundForPopup() {
  activateWindow();
  TrayRPopupMenu.popup(QCursor::pos());
}

void TForm_Alert::OpenURL(const std::string& url, windows::IMainFormServices::OpenedHandler opened) {
  // The chosen browser gets the address as its one argument; no shell reads it.
  const std::string browser = OptionContainer ? OptionContainer->ChosenBrowserPath() : std::string();
  platform::OpenInBrowser(url, browser, [form = QPointer<TForm_Alert>(this), url, opened = std::move(opened)](
                                            const platform::BrowserOutcome& outcome) {
    if (!form) return;
    if (!outcome.Opened()) {
      // Told the same way whichever control asked for the page: the console, and the popup.
      WarnUnopened(url, outcome);
      form->alerts_.SayNoBrowserStarted();
    }
    if (opened) opened(outcome.Opened());
  });
}
