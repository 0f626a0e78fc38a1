#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/LinkAddresses.h"
#include "app/MenuIcons.h"
#include "app/VersionInfo.h"
#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"
#include "platform/qt/BrowserLauncher.h"
#include "service/http/ServiceHost.h"
#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/TopicBBSListReader.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "windows/InfoUnit.h"
#include "windows/LogBrowserUnit.h"
#include "windows/SettingUnit.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>
#include <iterator>
#include <string>

// The main form's tray menu, the tray icon's clicks and page opening.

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

constexpr int kPicturePause = 4;
constexpr int kPictureResume = 5;
constexpr const char* kPictureProperty = "picture";

// The cycle items, from index 0 (1 minute) up.
constexpr const char* kCycleCaptions[] = {"1分(&1)",  "2分(&2)",  "3分(&3)",  "5分(&5)",   "10分(&T)",
                                          "15分(&U)", "20分(&W)", "30分(&X)", "1時間(&H)"};

// The cycle items' members, in the order of kCycleCaptions.
constexpr QAction* TForm_Alert::*kCycleItems[] = {
    &TForm_Alert::CT_1MIN,  &TForm_Alert::CT_2MIN,  &TForm_Alert::CT_3MIN,  &TForm_Alert::CT_5MIN,   &TForm_Alert::CT_10MIN,
    &TForm_Alert::CT_15MIN, &TForm_Alert::CT_20MIN, &TForm_Alert::CT_30MIN, &TForm_Alert::CT_01HOUR};
static_assert(std::size(kCycleItems) == std::size(kCycleCaptions));

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Shows a widget that is hidden and hides one that shows.
void Toggle(QWidget* window) {
  if (!window) return;
  if (window->isVisible()) {
    window->hide();
  } else {
    window->show();
    window->raise();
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

void TForm_Alert::BuildTrayMenu() {
  Menu_ImageList = MakeMenuIcons();
  const auto item = [this](QMenu* menu, const char* caption, int picture, std::function<void()> handler) {
    QAction* action = menu->addAction(Text(caption));
    if (picture >= 0) {
      action->setProperty(kPictureProperty, picture);
      action->setIcon(Menu_ImageList[static_cast<std::size_t>(picture)]);
    }
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { platform::RunHandler(handler); });
    return action;
  };
  const auto submenu = [this](QMenu* menu, const char* caption, int picture) {
    QMenu* sub = menu->addMenu(Menu_ImageList[static_cast<std::size_t>(picture)], Text(caption));
    sub->menuAction()->setProperty(kPictureProperty, picture);
    return sub;
  };
  const auto servicePage = [this, &item](QMenu* menu, const char* caption, int picture, std::string path) {
    return item(menu, caption, picture, [this, path] { OpenURL(jubo::ServiceSite() + path); });
  };
  const auto link = [this, &item](QMenu* menu, const char* caption, int picture, std::function<std::string()> url) {
    return item(menu, caption, picture, [this, url] { OpenURL(url()); });
  };
  QMenu* menu = TrayRPopupMenu;

  PM_Setting = item(menu, "設定(&S)", 0, [this] { PM_SettingClick(); });
  menu->addSeparator();
  PM_OpenJubo = submenu(menu, "jubo　リンク(&M)", 3);
  PM_OpenJuboTop = item(PM_OpenJubo, "juboを開く(&T)", 3, [this] { PM_OpenJuboClick(); });
  PM_OpenMyJuboDiary = servicePage(PM_OpenJubo, "マイジュボ最新日記を開く(&D)", 16, "/new_friend_diary.pl");
  PM_OpenDiaryLog = servicePage(PM_OpenJubo, "日記コメント記入履歴を開く(&C)", 14, "/new_comment.pl");
  PM_OpenRecentlyComment = servicePage(PM_OpenJubo, "最近のコメントを開く(&R)", 19, "/list_comment.pl");
  PM_OpenCommunityLog = servicePage(PM_OpenJubo, "コミュニティ最新書込みを開く(&W)", 21, "/new_bbs.pl");
  PM_OpenMyDiary = servicePage(PM_OpenJubo, "自分の日記を開く(&M)", 20, "/list_diary.pl");
  PM_OpenMessageInBox = servicePage(PM_OpenJubo, "メッセージ受信箱を開く(&I)", 13, "/list_message.pl");
  PM_OpenFootprint = servicePage(PM_OpenJubo, "最近の足あとを開く(&F)", 18, "/show_log.pl");
  PM_OpenFavorite = servicePage(PM_OpenJubo, "お気に入りを開く(&O)", 17, "/list_bookmark.pl");
  PM_OpenTamroSoftware = link(menu, "開発者のページを開く(&K)", 2, [] { return std::string(MakerHomePageUrl); });
  PM_OpenHP = submenu(menu, "他HPを開く(&W)", 8);
  PM_OpenCommunity = link(PM_OpenHP, "コミュニティーを開く(&C)", 9, [] { return CommunityPageUrl(); });
  PM_OpenAppPage = link(PM_OpenHP, "アプリケーションのページを開く(&A)", 2, [] { return std::string(ProductPageUrl); });
  PM_OpenBlog = link(PM_OpenHP, "ブログを開く(&B)", 2, [] { return std::string(BlogPageUrl); });
  PM_OpenVectorDonationPage =
      link(PM_OpenHP, "寄付・カンパをする(&D)", 10, [] { return std::string(DonationPageUrl); });
  menu->addSeparator();
  PM_Pause = item(menu, "一時停止(&P)", kPicturePause, [this] { PM_PauseClick(); });
  PM_SetCycleTime = submenu(menu, "確認サイクルを設定(&T)", 7);
  for (int index = static_cast<int>(std::size(kCycleItems)) - 1; index >= 0; --index) {
    QAction* cycle = item(PM_SetCycleTime, kCycleCaptions[index], -1, [this, index] { SetCycleByIndex(index); });
    cycle->setCheckable(true);
    this->*kCycleItems[index] = cycle;
  }
  PM_OCInstantJubo = item(menu, "Instant juboを開く(&I)", 12, [this] { PM_OCInstantJuboClick(); });
  PM_OpenCloseLogBrowser = item(menu, "ログブラウザを開く(&L)", 15, [this] { PM_OpenCloseLogBrowserClick(); });
  PM_SendMessage = item(menu, "メッセージを送る(&I)", 13, [this] { PM_SendMessageClick(); });
  PM_WriteDiary = item(menu, "日記を書く(&D)", 16, [this] { PM_WriteDiaryClick(); });
  PM_Console = item(menu, "コンソールを開く(&C)", 22, [this] { PM_ConsoleClick(); });
  PM_OKNotify = item(menu, "通知了解(&O)", 6, [this] { PM_OKNotifyClick(); });
  PM_OKNotify->setVisible(false);
  menu->addSeparator();
  PM_Help = link(menu, "ヘルプ(&H)", 11, [] { return std::string(HelpPageUrl); });
  PM_About = item(menu, "バージョン情報(&A)", -1, [this] { PM_AboutClick(); });
  PM_TestMenuItem = item(menu, "テスト(&R)", -1, [this] { PM_TestMenuItemClick(); });
  PM_TestMenuItem->setVisible(false);
  menu->addSeparator();
  PM_Quit = item(menu, "終了(&Q)", 1, [this] { PM_QuitClick(); });

  connect(TrayRPopupMenu, &QMenu::aboutToShow, this, [this] { platform::RunHandler([this] { TrayRPopupMenuPopup(); }); });
}

QAction* TForm_Alert::CycleItem(int index) const {
  if (index < 0 || index >= static_cast<int>(std::size(kCycleItems))) return nullptr;
  return this->*kCycleItems[index];
}

void TForm_Alert::TrayRPopupMenuPopup() {
  const int pausePicture = running ? kPicturePause : kPictureResume;
  PM_Pause->setText(Text(running ? "一時停止(&P)" : "再開(&R)"));
  PM_Pause->setProperty(kPictureProperty, pausePicture);
  PM_Pause->setIcon(Menu_ImageList[pausePicture]);
  const bool infoShown = Form_Info && Form_Info->isVisible();
  PM_OCInstantJubo->setText(Text(infoShown ? "Instant juboを閉じる(&I)" : "Instant juboを開く(&I)"));
  const bool browserShown = Form_LogBrowser && Form_LogBrowser->isVisible();
  PM_OpenCloseLogBrowser->setText(Text(browserShown ? "ログブラウザを閉じる(&L)" : "ログブラウザを開く(&L)"));
  const bool consoleShown = Form_Console && Form_Console->isVisible();
  PM_Console->setText(Text(consoleShown ? "コンソールを閉じる(&C)" : "コンソールを開く(&C)"));
  const int checked = TForm_Setting::CycleToIndex(OptionContainer ? OptionContainer->Cycle() : 0);
  for (int index = 0; QAction* cycle = CycleItem(index); ++index) cycle->setChecked(index == checked);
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
  const bool alertPending = PM_OKNotify && PM_OKNotify->isVisible();
  OpenURL(ServiceTopUrl(), [this, alertPending](bool opened) {
    if (opened && alertPending) AcknowledgeNotification();
  });
}

void TForm_Alert::PM_OCInstantJuboClick() { Toggle(Form_Info); }

void TForm_Alert::PM_OpenCloseLogBrowserClick() { Toggle(Form_LogBrowser); }

void TForm_Alert::PM_ConsoleClick() { Toggle(Form_Console); }

void TForm_Alert::PM_OKNotifyClick() { AcknowledgeNotification(); }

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
        if (opened) AcknowledgeNotification();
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
  TrayRPopupMenu->popup(QPoint(x, y));
}

void TForm_Alert::ForegroundForPopup() {
  activateWindow();
  TrayRPopupMenu->popup(QCursor::pos());
}

void TForm_Alert::OpenURL(const std::string& url, OpenedHandler opened) {
  // The chosen browser gets the address as its one argument; no shell reads it.
  const std::string browser = OptionContainer ? OptionContainer->ChosenBrowserPath() : std::string();
  platform::OpenInBrowser(url, browser, [form = QPointer<TForm_Alert>(this), url, opened = std::move(opened)](
                                            const platform::BrowserOutcome& outcome) {
    if (!form) return;
    if (!outcome.Opened()) WarnUnopened(url, outcome);
    if (opened) opened(outcome.Opened());
  });
}

