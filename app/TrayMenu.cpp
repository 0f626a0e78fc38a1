#include "app/TrayMenu.h"

#include "app/AlertUnit.h"
#include "app/LinkAddresses.h"
#include "app/MenuIcons.h"
#include "platform/ExceptionDisplay.h"
#include "service/http/ServiceHost.h"

#include <QAction>
#include <QString>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPicturePause = 4;
constexpr int kPictureResume = 5;
constexpr const char* kPictureProperty = "picture";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void OpenServicePage(TForm_Alert& form, const char* path) { form.OpenURL(jubo::ServiceSite() + path); }

using Handler = void (*)(TForm_Alert& form);

// A row of the menu table: an item (with its handler), a submenu that the rows up to its End
// go into, a separator, or the cycle items.
enum class Row { Item, Submenu, End, Separator, Cycles };

struct Entry {
  Row row;
  QAction* TTrayRPopupMenu::*item = nullptr;
  QMenu* TTrayRPopupMenu::*submenu = nullptr;
  const char* caption = nullptr;
  int picture = -1;  // -1: none
  Handler handler = nullptr;
  bool hidden = false;
};

using M = TTrayRPopupMenu;
using F = TForm_Alert;

const Entry kMenu[] = {
    {Row::Item, &M::PM_Setting, nullptr, "設定(&S)", 0, [](F& f) { f.PM_SettingClick(); }},
    {Row::Separator},
    {Row::Submenu, nullptr, &M::PM_OpenJubo, "jubo　リンク(&M)", 3},
    {Row::Item, &M::PM_OpenJuboTop, nullptr, "juboを開く(&T)", 3, [](F& f) { f.PM_OpenJuboClick(); }},
    {Row::Item, &M::PM_OpenMyJuboDiary, nullptr, "マイジュボ最新日記を開く(&D)", 16,
     [](F& f) { OpenServicePage(f, "/new_friend_diary.pl"); }},
    {Row::Item, &M::PM_OpenDiaryLog, nullptr, "日記コメント記入履歴を開く(&C)", 14,
     [](F& f) { OpenServicePage(f, "/new_comment.pl"); }},
    {Row::Item, &M::PM_OpenRecentlyComment, nullptr, "最近のコメントを開く(&R)", 19,
     [](F& f) { OpenServicePage(f, "/list_comment.pl"); }},
    {Row::Item, &M::PM_OpenCommunityLog, nullptr, "コミュニティ最新書込みを開く(&W)", 21,
     [](F& f) { OpenServicePage(f, "/new_bbs.pl"); }},
    {Row::Item, &M::PM_OpenMyDiary, nullptr, "自分の日記を開く(&M)", 20,
     [](F& f) { OpenServicePage(f, "/list_diary.pl"); }},
    {Row::Item, &M::PM_OpenMessageInBox, nullptr, "メッセージ受信箱を開く(&I)", 13,
     [](F& f) { OpenServicePage(f, "/list_message.pl"); }},
    {Row::Item, &M::PM_OpenFootprint, nullptr, "最近の足あとを開く(&F)", 18,
     [](F& f) { OpenServicePage(f, "/show_log.pl"); }},
    {Row::Item, &M::PM_OpenFavorite, nullptr, "お気に入りを開く(&O)", 17,
     [](F& f) { OpenServicePage(f, "/list_bookmark.pl"); }},
    {Row::End},
    {Row::Item, &M::PM_OpenTamroSoftware, nullptr, "開発者のページを開く(&K)", 2,
     [](F& f) { f.OpenURL(MakerHomePageUrl); }},
    {Row::Submenu, nullptr, &M::PM_OpenHP, "他HPを開く(&W)", 8},
    {Row::Item, &M::PM_OpenCommunity, nullptr, "コミュニティーを開く(&C)", 9,
     [](F& f) { f.OpenURL(CommunityPageUrl()); }},
    {Row::Item, &M::PM_OpenAppPage, nullptr, "アプリケーションのページを開く(&A)", 2,
     [](F& f) { f.OpenURL(ProductPageUrl); }},
    {Row::Item, &M::PM_OpenBlog, nullptr, "ブログを開く(&B)", 2, [](F& f) { f.OpenURL(BlogPageUrl); }},
    {Row::Item, &M::PM_OpenVectorDonationPage, nullptr, "寄付・カンパをする(&D)", 10,
     [](F& f) { f.OpenURL(DonationPageUrl); }},
    {Row::End},
    {Row::Separator},
    {Row::Item, &M::PM_Pause, nullptr, "一時停止(&P)", kPicturePause, [](F& f) { f.PM_PauseClick(); }},
    {Row::Submenu, nullptr, &M::PM_SetCycleTime, "確認サイクルを設定(&T)", 7},
    {Row::Cycles},
    {Row::End},
    {Row::Item, &M::PM_OCInstantJubo, nullptr, "Instant juboを開く(&I)", 12, [](F& f) { f.PM_OCInstantJuboClick(); }},
    {Row::Item, &M::PM_OpenCloseLogBrowser, nullptr, "ログブラウザを開く(&L)", 15,
     [](F& f) { f.PM_OpenCloseLogBrowserClick(); }},
    {Row::Item, &M::PM_SendMessage, nullptr, "メッセージを送る(&I)", 13, [](F& f) { f.PM_SendMessageClick(); }},
    {Row::Item, &M::PM_WriteDiary, nullptr, "日記を書く(&D)", 16, [](F& f) { f.PM_WriteDiaryClick(); }},
    {Row::Item, &M::PM_Console, nullptr, "コンソールを開く(&C)", 22, [](F& f) { f.PM_ConsoleClick(); }},
    {Row::Item, &M::PM_OKNotify, nullptr, "通知了解(&O)", 6, [](F& f) { f.PM_OKNotifyClick(); }, true},
    {Row::Separator},
    {Row::Item, &M::PM_Help, nullptr, "ヘルプ(&H)", 11, [](F& f) { f.OpenURL(HelpPageUrl); }},
    {Row::Item, &M::PM_About, nullptr, "バージョン情報(&A)", -1, [](F& f) { f.PM_AboutClick(); }},
    {Row::Item, &M::PM_TestMenuItem, nullptr, "テスト(&R)", -1, [](F& f) { f.PM_TestMenuItemClick(); }, true},
    {Row::Separator},
    {Row::Item, &M::PM_Quit, nullptr, "終了(&Q)", 1, [](F& f) { f.PM_QuitClick(); }},
};

// The cycle items, from index 0 (1 minute) up, and their members.
constexpr const char* kCycleCaptions[] = {"1分(&1)",  "2分(&2)",  "3分(&3)",  "5分(&5)",  "10分(&T)",
                                          "15分(&U)", "20分(&W)", "30分(&X)", "1時間(&H)"};
constexpr QAction* M::*kCycleItems[] = {&M::CT_1MIN,  &M::CT_2MIN,  &M::CT_3MIN,  &M::CT_5MIN,  &M::CT_10MIN,
                                        &M::CT_15MIN, &M::CT_20MIN, &M::CT_30MIN, &M::CT_01HOUR};
static_assert(std::size(kCycleItems) == std::size(kCycleCaptions));

}  // namespace

TTrayRPopupMenu::TTrayRPopupMenu(TForm_Alert& form, QWidget* parent) : QMenu(parent), Menu_ImageList(MakeMenuIcons()) {
  const auto add = [this, &form](QMenu* menu, const char* caption, int picture, auto handler) {
    QAction* action = menu->addAction(Text(caption));
    if (picture >= 0) SetPicture(action, picture);
    connect(action, &QAction::triggered, this,
            [&form, handler] { platform::RunHandler([&form, handler] { handler(form); }); });
    return action;
  };
  std::vector<QMenu*> menus{this};
  for (const Entry& entry : kMenu) {
    QMenu* menu = menus.back();
    switch (entry.row) {
      case Row::Item: {
        QAction* action = add(menu, entry.caption, entry.picture, entry.handler);
        action->setVisible(!entry.hidden);
        this->*entry.item = action;
        break;
      }
      case Row::Submenu: {
        QMenu* sub = menu->addMenu(Menu_ImageList[static_cast<std::size_t>(entry.picture)], Text(entry.caption));
        sub->menuAction()->setProperty(kPictureProperty, entry.picture);
        this->*entry.submenu = sub;
        menus.push_back(sub);
        break;
      }
      case Row::End: menus.pop_back(); break;
      case Row::Separator: menu->addSeparator(); break;
      case Row::Cycles:
        for (int index = static_cast<int>(std::size(kCycleItems)) - 1; index >= 0; --index) {
          QAction* cycle = add(menu, kCycleCaptions[index], -1, [index](F& f) { f.SetCycleByIndex(index); });
          cycle->setCheckable(true);
          this->*kCycleItems[index] = cycle;
        }
        break;
    }
  }
  connect(this, &QMenu::aboutToShow, this, [&form] { platform::RunHandler([&form] { form.TrayRPopupMenuPopup(); }); });
}

QAction* TTrayRPopupMenu::CycleItem(int index) const {
  if (index < 0 || index >= static_cast<int>(std::size(kCycleItems))) return nullptr;
  return this->*kCycleItems[index];
}

void TTrayRPopupMenu::ShowRunning(bool running) {
  PM_Pause->setText(Text(running ? "一時停止(&P)" : "再開(&R)"));
  SetPicture(PM_Pause, running ? kPicturePause : kPictureResume);
}

void TTrayRPopupMenu::SetPicture(QAction* action, int picture) {
  action->setProperty(kPictureProperty, picture);
  action->setIcon(Menu_ImageList[static_cast<std::size_t>(picture)]);
}
