/*
 * Each search button builds a site's address prefix and hands it to OpenSearch. OpenSearch turns
 * the text of EditQuery into that site's code page, URL-encodes it and opens the prefix plus the
 * text through the main form; most handlers then call UserActed to tell the owner. Keys reach the
 * search through the box's own filter on the edit, which sends each key release through
 * platform::RunHandler to EditQueryKeyUp. The constructor places the controls at fixed spots, and
 * LayOutButtons later spreads the buttons across the box's width.
 */
#include "windows/InfoSearchBox.h"

#include "platform/CodePage.h"
#include "platform/ExceptionDisplay.h"
#include "service/http/ServiceHost.h"
#include "service/text/TextConversion.h"
#include "shop/ShopSettings.h"
#include "windows/Colors.h"
#include "windows/InfoControls.h"
#include "windows/SearchLinks.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Prefixes the path with the service's site root.
std::string ServicePage(const std::string& path) { return jubo::ServiceSite() + path; }

}  // namespace

TSearchBox::TSearchBox(QWidget* parent, windows::IMainFormServices& mainForm) : TPanel(parent), mainForm_(mainForm) {
  setFixedHeight(90);
  SetColor(BgrColor(kColorLight));
  setFrameStyle(QFrame::Box);
  setLineWidth(1);
  SetHint(Text("検索ボックス"));

  EditQuery = new QLineEdit(this);
  EditQuery->setGeometry(8, 5, 229, 20);
  EditQuery->setToolTip(PlainToolTip(Text("検索文字列を入力してください")));
  // The box filters its own text box; eventFilter below forwards key releases from it.
  EditQuery->installEventFilter(this);

  PanelGoogle = RaisedButton(this, "Google", "Googleで検索する");
  PanelAmazon = RaisedButton(this, "Amazon", "Amazonで検索する");
  PanelRakuten = RaisedButton(this, "楽天市場", "楽天市場で検索する");
  PanelCommunity = RaisedButton(this, "コミュニティー", "コミュニティーを検索する");
  PanelDiary = RaisedButton(this, "日記", "日記を検索する");
  PanelAlbum = RaisedButton(this, "アルバム", "フォトアルバムを検索する");
  // At start the buttons sit in three 73-pixel columns at 8, 88 and 168, in rows at 32 and 60;
  // LayOutButtons replaces the widths and the left edges.
  const int lefts[] = {8, 88, 168};
  TPanel* firstRow[] = {PanelGoogle, PanelAmazon, PanelRakuten};
  TPanel* secondRow[] = {PanelCommunity, PanelDiary, PanelAlbum};
  for (int i = 0; i < 3; ++i) {
    firstRow[i]->setGeometry(lefts[i], 32, 73, 22);
    secondRow[i]->setGeometry(lefts[i], 60, 73, 22);
    secondRow[i]->SetPixelSize(11);
  }

  PanelGoogle->SetOnClick([this] { PanelGoogleClick(); });
  PanelAmazon->SetOnClick([this] { PanelAmazonClick(); });
  PanelRakuten->SetOnClick([this] { PanelRakutenClick(); });
  PanelCommunity->SetOnClick([this] { PanelCommunityClick(); });
  PanelDiary->SetOnClick([this] { PanelDiaryClick(); });
  PanelAlbum->SetOnClick([this] { PanelAlbumClick(); });
  // The community button is left out because its release also opens the order menu, so it gets its
  // own press and release handlers.
  for (TPanel* panel : {PanelGoogle, PanelAmazon, PanelRakuten, PanelDiary, PanelAlbum}) LowerWhilePressed(panel);
  PanelCommunity->SetOnMouseDown([this](Qt::MouseButton button) { PanelMouseDown(PanelCommunity, button); });
  PanelCommunity->SetOnMouseUp([this](Qt::MouseButton button) { PanelCommunityMouseUp(button); });
  // From the keyboard the order's menu opens below the button.
  PanelCommunity->SetOnMenuKey([this] {
    window()->activateWindow();
    PopupMenu_ComuSearch->popup(PanelCommunity->mapToGlobal(PanelCommunity->rect().bottomLeft()));
  });

  PopupMenu_ComuSearch = new QMenu(this);
  N_CommuSMember = PopupMenu_ComuSearch->addAction(Text("メンバー数順で検索(&M)"));
  N_CommuSDate = PopupMenu_ComuSearch->addAction(Text("作成日順で検索(&D)"));
  connect(N_CommuSMember, &QAction::triggered, this, [this] { platform::RunHandler([this] { N_CommuSMemberClick(); }); });
  // The date-order entry runs the plain community search, which sorts by date and counts as a user
  // action.
  connect(N_CommuSDate, &QAction::triggered, this, [this] { platform::RunHandler([this] { PanelCommunityClick(); }); });
}

// The key code and the modifiers are copied out of the event into the handler. The event goes on
// to TPanel's filter in every case; nothing here consumes it.
bool TSearchBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditQuery && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    const Qt::KeyboardModifiers shift = key->modifiers();
    platform::RunHandler([this, code, shift] { EditQueryKeyUp(code, shift); });
  }
  return TPanel::eventFilter(watched, event);
}

void TSearchBox::UserActed() const {
  // With no handler set, a user action is ignored.
  if (onUserAction_) onUserAction_();
}

void TSearchBox::ApplyColors(const ColorScheme& scheme) {
  SetColor(scheme.light);
  for (TPanel* panel : {PanelCommunity, PanelDiary, PanelAlbum}) {
    panel->SetColor(scheme.tab);
    panel->SetFontColor(scheme.searchCaption);
  }
  for (TPanel* panel : {PanelGoogle, PanelAmazon, PanelRakuten}) panel->SetColor(scheme.plain);
}

void TSearchBox::FocusQuery() { EditQuery->setFocus(); }

void TSearchBox::WatchQuery(QObject* watcher) { EditQuery->installEventFilter(watcher); }

void TSearchBox::LayOutButtons() {
  // contentsRect lies inside the 1-pixel frame, so the width leaves the line out; the text box
  // ends 19 pixels short of it and never goes below zero width.
  const int searchWidth = contentsRect().width();
  EditQuery->resize(std::max(0, searchWidth - 19), EditQuery->height());
  // Four 8-pixel margins and three columns make up the width. Example W = 250: w = 72, with
  // columns at 8, 88 and 170; the remainder of the division widens the gap before the right column
  // to 10.
  const int w = (searchWidth - 32) / 3;
  PanelGoogle->setGeometry(8, PanelGoogle->y(), w, PanelGoogle->height());
  PanelCommunity->setGeometry(8, PanelCommunity->y(), w, PanelCommunity->height());
  PanelAmazon->setGeometry(w + 16, PanelAmazon->y(), w, PanelAmazon->height());
  PanelDiary->setGeometry(w + 16, PanelDiary->y(), w, PanelDiary->height());
  PanelRakuten->setGeometry(searchWidth - w - 8, PanelRakuten->y(), w, PanelRakuten->height());
  PanelAlbum->setGeometry(searchWidth - w - 8, PanelAlbum->y(), w, PanelAlbum->height());
}

void TSearchBox::OpenSearch(const std::string& prefix, unsigned codePage) {
  const std::wstring text = EditQuery->text().toStdWString();
  std::string bytes;
  // When the text has no form in the code page nothing opens, though the calling handler still
  // calls UserActed.
  if (!UnicodeToMultiByte(bytes, text, codePage)) return;
  // Every byte that could end the query or change the address is encoded: the search text
  // stays a value of the last parameter.
  std::string encoded;
  UrlEncode(encoded, bytes);
  mainForm_.OpenURL(prefix + encoded);
}

void TSearchBox::EditQueryKeyUp(int key, Qt::KeyboardModifiers shift) {
  // Each modifier is checked on its own, so Enter with Shift and Ctrl opens both the second shop's
  // search and the web search; Enter with none of the three does nothing.
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && shift.testFlag(Qt::ShiftModifier)) PanelRakutenClick();
  if (enter && shift.testFlag(Qt::AltModifier)) PanelAmazonClick();
  if (enter && shift.testFlag(Qt::ControlModifier)) PanelGoogleClick();
}

void TSearchBox::PanelGoogleClick() {
  // The web and shop searches send the text in UTF-8; the second shop and the service pages take
  // EUC-JP.
  OpenSearch(std::string("http://") + WebSearchHost + "/search?hl=ja&lr=lang_ja&q=", platform::kCodePageUtf8);
  UserActed();
}

void TSearchBox::PanelAmazonClick() {
  OpenSearch("http://" + ShopLinkHost() + "/exec/obidos/external-search?tag=" + AssociateTag +
                 "&encoding-string-jp=%E6%97%A5%E6%9C%AC%E8%AA%9E&index=blended&keyword=",
             platform::kCodePageUtf8);
  UserActed();
}

void TSearchBox::PanelRakutenClick() {
  OpenSearch(std::string("http://") + SecondShopAffiliateHost + "/c/" + SecondShopAffiliateID + "/?sv=2&p=0&sitem=",
             platform::kCodePageEucJp);
  UserActed();
}

void TSearchBox::PanelCommunityClick() {
  OpenSearch(ServicePage("/search_community.pl?sort=date&submit=main&category_id=0&keyword="),
             platform::kCodePageEucJp);
  UserActed();
}

void TSearchBox::N_CommuSMemberClick() {
  OpenSearch(ServicePage("/search_community.pl?sort=member&submit=main&category_id=0&keyword="),
             platform::kCodePageEucJp);
}

void TSearchBox::PanelDiaryClick() {
  OpenSearch(ServicePage("/search_diary.pl?keyword="), platform::kCodePageEucJp);
  UserActed();
}

void TSearchBox::PanelAlbumClick() {
  OpenSearch(ServicePage("/search_album.pl?submit=search&type=pho&keyword="), platform::kCodePageEucJp);
  UserActed();
}

// A right release opens the order menu at the cursor, and a left release raises the bevel again.
// Other buttons do nothing here; the click itself arrives through SetOnClick.
void TSearchBox::PanelCommunityMouseUp(Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    window()->activateWindow();
    PopupMenu_ComuSearch->popup(QCursor::pos());
  } else if (button == Qt::LeftButton) {
    PanelCommunity->SetBevel(TPanel::Bevel::Raised);
  }
}
