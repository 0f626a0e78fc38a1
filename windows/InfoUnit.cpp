#include "windows/InfoUnit.h"

#include "app/OptionContainerUnit.h"
#include "app/TempInfoContainerUnit.h"
#include "common/IntToString.h"
#include "components/WorkArea.h"
#include "platform/CodePage.h"
#include "platform/ExceptionDisplay.h"
#include "platform/qt/TaskbarEntry.h"
#include "service/http/ServiceHost.h"
#include "service/text/TextConversion.h"
#include "shop/ShopSettings.h"
#include "windows/Colors.h"
#include "windows/FormFont.h"
#include "windows/PageControl.h"
#include "windows/Panel.h"
#include "windows/SearchLinks.h"
#include "windows/StringGrid.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TForm_Info* Form_Info = nullptr;

namespace {

constexpr const char* kCaption = "Instant Jubo";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QRect VirtualDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// The desktop less the panels and trays that keep room for themselves.
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? components::WorkAreaOf(*screen) : QRect(0, 0, 1024, 768);
}

// The shop's top page through the associate link: what the panel links to until it shows items.
std::string ShopTopPageLink() {
  const std::string host = ShopLinkHost();
  return "http://" + host + "/exec/obidos/redirect?link_code=ur2&tag=" + AssociateTag +
         "&camp=247&creative=1211&path=http%3A%2F%2F" + host + "%2F";
}

TPanel* SearchButton(QWidget* parent, const char* caption, const char* hint) {
  auto* button = new TPanel(parent, Text(caption));
  button->SetBevel(TPanel::Bevel::Raised);
  button->SetHint(Text(hint));
  return button;
}

}  // namespace

void MoveOntoDesktop(QRect& rect, const QRect& desktop) {
  const int width = rect.width();
  const int height = rect.height();
  if (rect.left() + width > desktop.left() + desktop.width()) {
    rect.moveLeft(desktop.left() + desktop.width() - width);
  } else if (rect.left() < desktop.left()) {
    rect.moveLeft(desktop.left());
  }
  if (rect.top() + height > desktop.top() + desktop.height()) {
    rect.moveTop(desktop.top() + desktop.height() - height);
  } else if (rect.top() < desktop.top()) {
    rect.moveTop(desktop.top());
  }
}

void FitToDesktop(int& left, int& top, int& width, int& height, const QRect& area) {
  const int right = area.left() + area.width();
  const int bottom = area.top() + area.height();
  width = std::min(width, area.width());
  height = std::min(height, area.height());
  if (left + width > right) {
    left = right - width;
  } else if (left < area.left()) {
    left = area.left();
  }
  if (top + height > bottom) {
    top = bottom - height;
  } else if (top < area.top()) {
    top = area.top();
  }
  if (left + width > right) width = right - left;
  if (top + height > bottom) height = bottom - top;
}

TForm_Info::TForm_Info(platform::QtMessageSink& sink, windows::IMainFormServices& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Timer_UpdateCM(this),
      Timer_SaveBounds(this),
      cmItemURL(ShopTopPageLink()),
      tabColor(BgrColor(kColorOrange)),
      recentLoginColor(BgrColor(kColorPale)),
      mainForm_(mainForm),
      receiver_(sink, [this](std::uint32_t message, platform::WParam, platform::LParam) {
        platform::RunHandler([this, message] { DispatchAmazonReaderMessage(message, *this); });
      }) {
  setWindowTitle(Text(kCaption));
  setToolTip(PlainToolTip(Text(kCaption)));
  setFont(windows::ProportionalGothic(12));
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Qt::white);
  setPalette(colors);
  setAutoFillBackground(true);
  setMinimumSize(kMinWidth, kMinHeight);
  setMaximumSize(kMaxWidth, kMaxHeight);
  resize(kDesignedWidth, kDesignedHeight);
  // Whole inside the work area when it opens, also where the window manager's frame or a
  // scaled screen makes it larger than the room there.
  new components::WorkAreaGuard(*this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel_Top = new QWidget(this);
  auto* topLayout = new QVBoxLayout(Panel_Top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  layout->addWidget(Panel_Top, 1);

  BuildSearchBox();
  topLayout->addWidget(PanelSearch);
  BuildPages();
  topLayout->addWidget(PanelList, 1);
  BuildLinkButtons();
  topLayout->addWidget(PanelLinks);
  BuildRankingPanel();
  layout->addWidget(Panel_CM);

  Observer_InstantJubo.SetOnUpdate([this](TObserver* sender) { Observer_InstantJuboUpdate(sender); });
  Timer_UpdateCM.SetInterval(kCMTimerInterval);
  Timer_UpdateCM.SetOnTimer([this] { Timer_UpdateCMTimer(); });
  Timer_UpdateCM.SetEnabled(true);
  Timer_SaveBounds.SetEnabled(false);
  Timer_SaveBounds.SetInterval(kSaveBoundsDelay);
  Timer_SaveBounds.SetOnTimer([this] { Timer_SaveBoundsTimer(); });
}

TForm_Info::~TForm_Info() {
  StopRankingReader();
  ClearNewItems();
  if (Form_Info == this) Form_Info = nullptr;
}

void TForm_Info::BuildSearchBox() {
  PanelSearch = new TPanel(Panel_Top);
  PanelSearch->setFixedHeight(90);
  PanelSearch->SetColor(BgrColor(kColorLight));
  PanelSearch->setFrameStyle(QFrame::Box);
  PanelSearch->setLineWidth(1);
  PanelSearch->SetHint(Text("検索ボックス"));

  EditQuery = new QLineEdit(PanelSearch);
  EditQuery->setGeometry(8, 5, 229, 20);
  EditQuery->setToolTip(PlainToolTip(Text("検索文字列を入力してください")));
  EditQuery->installEventFilter(this);

  PanelGoogle = SearchButton(PanelSearch, "Google", "Googleで検索する");
  PanelAmazon = SearchButton(PanelSearch, "Amazon", "Amazonで検索する");
  PanelRakuten = SearchButton(PanelSearch, "楽天市場", "楽天市場で検索する");
  PanelCommunity = SearchButton(PanelSearch, "コミュニティー", "コミュニティーを検索する");
  PanelDiary = SearchButton(PanelSearch, "日記", "日記を検索する");
  PanelAlbum = SearchButton(PanelSearch, "アルバム", "フォトアルバムを検索する");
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
  for (TPanel* panel : {PanelGoogle, PanelAmazon, PanelRakuten, PanelCommunity, PanelDiary, PanelAlbum}) {
    panel->SetOnMouseDown([this, panel](Qt::MouseButton button) { PanelMouseDown(panel, button); });
    if (panel != PanelCommunity) {
      panel->SetOnMouseUp([this, panel](Qt::MouseButton button) { PanelMouseUp(panel, button); });
    }
  }
  PanelCommunity->SetOnMouseUp([this](Qt::MouseButton button) { PanelCommunityMouseUp(button); });

  PopupMenu_ComuSearch = new QMenu(this);
  N_CommuSMember = PopupMenu_ComuSearch->addAction(Text("メンバー数順で検索(&M)"));
  N_CommuSDate = PopupMenu_ComuSearch->addAction(Text("作成日順で検索(&D)"));
  connect(N_CommuSMember, &QAction::triggered, this, [this] { platform::RunHandler([this] { N_CommuSMemberClick(); }); });
  connect(N_CommuSDate, &QAction::triggered, this, [this] { platform::RunHandler([this] { PanelCommunityClick(); }); });

  PanelSearch->SetOnResize([this] { FormResize(); });
}

void TForm_Info::BuildPages() {
  PanelList = new TPanel(Panel_Top);
  PanelList->setFrameStyle(QFrame::Box);
  PanelList->setLineWidth(1);
  PanelList->SetHint(Text("リスト"));
  auto* listLayout = new QVBoxLayout(PanelList);
  listLayout->setContentsMargins(1, 1, 1, 1);
  PageControl_Center = new TPageControl(PanelList, 38);
  listLayout->addWidget(PageControl_Center);

  TabSheet_NewItem = new TTabSheet(Text("新着"), Text("未読の新着情報を表示します"));
  StringGridNewItem = new TStringGrid(TabSheet_NewItem, 3);
  StringGridNewItem->SetHint(Text("新着情報"));
  auto* newItemLayout = new QVBoxLayout(TabSheet_NewItem);
  newItemLayout->setContentsMargins(0, 0, 0, 0);
  newItemLayout->addWidget(StringGridNewItem);
  PageControl_Center->AddPage(TabSheet_NewItem);
  ConnectNewItemGrid();

  BuildFeaturePages();
  BuildDiaryCommunityPages();

  for (TPageControl* control : {PageControl_Center, PageControl_Diary, PageControl_Community}) {
    control->Tabs()->SetOnDrawTab([this, control](QPainter& painter, int index, const QRect& rect, bool active) {
      DrawTab(control, painter, index, rect, active);
    });
  }
  PageControl_Center->SetOnChange([this] { PageControl_CenterChange(); });

  for (TStringGrid* grid : {StringGridNewItem, StringGrid_ReceiveMessages, StringGrid_LastLoginTime,
                            StringGrid_Footprint, StringGrid_DiaryDraft, StringGrid_MyDiaryList,
                            StringGrid_MyJuboNewDiary, StringGrid_MyJuboDiaryCommnet, StringGrid_DiaryComment,
                            StringGrid_NewTopics, StringGrid_CommunityTopics}) {
    QFont face = grid->font();
    face.setPixelSize(grid == StringGrid_Footprint ? 8 : 11);
    grid->setFont(face);
    grid->SetOnResize([this] { ApplyColumnWidths(); });
    WatchMouse(grid);
  }
}

void TForm_Info::BuildLinkButtons() {
  PanelLinks = new TPanel(Panel_Top);
  PanelLinks->setFixedHeight(33);
  PanelLinks->SetColor(BgrColor(kColorPale));
  PanelLinks->setFrameStyle(QFrame::Box);
  PanelLinks->setLineWidth(1);
  PanelLinks->SetHint(Text("コントロールパネル"));
  Panel_ShowLink = SearchButton(PanelLinks, "メニュー", "メインメニュー");
  Panel_SendMessage = SearchButton(PanelLinks, "メッセージ", "メッセージを送る");
  for (TPanel* button : {Panel_ShowLink, Panel_SendMessage}) {
    button->resize(100, 22);
    button->move(0, 4);
    button->SetColor(BgrColor(kColorLight));
    button->SetPixelSize(11);
    button->SetOnMouseDown([this, button](Qt::MouseButton pressed) { PanelMouseDown(button, pressed); });
    button->SetOnMouseUp([this, button](Qt::MouseButton released) { PanelMouseUp(button, released); });
  }
  Panel_ShowLink->SetOnClick([this] { Panel_ShowLinkClick(); });
  Panel_SendMessage->SetOnClick([this] { Panel_SendMessageClick(); });
  PanelLinks->SetOnResize([this] { FormResize(); });
}

void TForm_Info::WatchMouse(QWidget* control) {
  control->installEventFilter(this);
  if (auto* grid = dynamic_cast<TStringGrid*>(control)) grid->viewport()->installEventFilter(this);
}

bool TForm_Info::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditQuery && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    const Qt::KeyboardModifiers shift = key->modifiers();
    platform::RunHandler([this, code, shift] { EditQueryKeyUp(code, shift); });
  } else if (event->type() == QEvent::Enter && watched->isWidgetType() &&
             !qobject_cast<QWidget*>(watched)->inherits("QAbstractScrollArea")) {
    platform::RunHandler([this] { CMMouseEnter(); });
  } else if (event->type() == QEvent::Leave && watched->isWidgetType() &&
             !qobject_cast<QWidget*>(watched)->inherits("QAbstractScrollArea")) {
    platform::RunHandler([this] { CMMouseLeave(); });
  }
  return QWidget::eventFilter(watched, event);
}

void TForm_Info::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) platform::KeepOffTaskbar(*this);  // a tool window of the tray program
  QWidget::showEvent(event);
  if (!reflagging_ && !event->spontaneous()) platform::RunHandler([this] { FormShow(); });
}

void TForm_Info::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!reflagging_ && !event->spontaneous()) platform::RunHandler([this] { FormHide(); });
}

void TForm_Info::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  platform::RunHandler([this] {
    FormResize();
    MoveOrResizeStepped();
  });
}

void TForm_Info::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!placed || restoring || correcting_) return;
  platform::RunHandler([this] {
    // A step of a move by the user: the window stays on the desktop. The place asked for is
    // asked for once; where the window lands elsewhere, it stays there.
    QRect frame = frameGeometry();
    const QRect before = frame;
    MoveOntoDesktop(frame, VirtualDesktop());
    if (frame.topLeft() == before.topLeft()) {
      unmetCorrection_.reset();
    } else if (unmetCorrection_ != frame.topLeft()) {
      unmetCorrection_ = frame.topLeft();
      correcting_ = true;
      move(frame.topLeft());
      correcting_ = false;
    }
    MoveOrResizeStepped();
  });
}

void TForm_Info::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    platform::RunHandler([this] { FormActivate(); });
  }
}

void TForm_Info::MoveOrResizeStepped() {
  if (!placed || restoring) return;
  // Saved once the steps have stopped, not at every one of them.
  Timer_SaveBounds.SetEnabled(false);
  Timer_SaveBounds.SetEnabled(true);
}

void TForm_Info::Timer_SaveBoundsTimer() {
  Timer_SaveBounds.SetEnabled(false);
  if (!OptionContainer) return;
  OptionContainer->InstantJuboWindowsLeft = x();
  OptionContainer->InstantJuboWindowsTop = y();
  OptionContainer->InstantJuboWindowsWidth = width();
  OptionContainer->InstantJuboWindowsHeight = height();
  // Not announced: the other windows would refresh themselves for nothing (a message
  // window would lose the recipients chosen in it).
  OptionContainer->Save();
}

void TForm_Info::ApplyTopMost() {
  placed = true;
  const bool topMost = OptionContainer && OptionContainer->EnableShowAlwaysTopInstantJubo;
  if (topMost == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  // Changing a window flag hides the window; it comes back where it was, not activated.
  const bool visible = isVisible();
  const bool showWithoutActivating = testAttribute(Qt::WA_ShowWithoutActivating);
  reflagging_ = true;
  setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (visible) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
  }
  reflagging_ = false;
}

void TForm_Info::RestoreBounds() {
  restoring = true;
  int left = OptionContainer ? OptionContainer->InstantJuboWindowsLeft : 0;
  int top = OptionContainer ? OptionContainer->InstantJuboWindowsTop : 0;
  int width = OptionContainer ? OptionContainer->InstantJuboWindowsWidth : 0;
  int height = OptionContainer ? OptionContainer->InstantJuboWindowsHeight : 0;
  const QRect area = WorkArea();
  if (left != 0 || top != 0 || width != 0 || height != 0) {
    width = std::clamp(width, kMinWidth, kMaxWidth);
    height = std::clamp(height, kMinHeight, kMaxHeight);
    if (OptionContainer) {
      OptionContainer->InstantJuboWindowsWidth = width;
      OptionContainer->InstantJuboWindowsHeight = height;
    }
    if (x() == left && y() == top && this->width() == width && this->height() == height) {
      restoring = false;
      return;
    }
    move(left, top);
    resize(width, height);
  } else {
    move(area.left() + area.width() - this->width(), area.top());
  }
  left = x();
  top = y();
  width = this->width();
  height = this->height();
  FitToDesktop(left, top, width, height, area);
  resize(std::clamp(width, kMinWidth, kMaxWidth), std::clamp(height, kMinHeight, kMaxHeight));
  move(left, top);
  if (OptionContainer) {
    OptionContainer->InstantJuboWindowsLeft = x();
    OptionContainer->InstantJuboWindowsTop = y();
    OptionContainer->InstantJuboWindowsWidth = this->width();
    OptionContainer->InstantJuboWindowsHeight = this->height();
  }
  restoring = false;
}

void TForm_Info::ApplyColorScheme(int windowColor) {
  const bool system = UsesSystemColors(windowColor);
  const QColor face = ButtonFaceColor();
  auto pick = [&](unsigned bgr) { return system ? face : BgrColor(bgr); };
  tabColor = pick(kColorOrange);
  recentLoginColor = pick(kColorPale);
  for (TPanel* panel : {PanelLinks, Panel_Diary, Panel_DirayDraftTitle}) panel->SetColor(pick(kColorPale));
  for (TPanel* panel : {Panel_ShowLink, Panel_SendMessage, PanelSearch, Panel_WriteDiary}) {
    panel->SetColor(pick(kColorLight));
  }
  for (TPanel* panel : {PanelCommunity, PanelDiary, PanelAlbum}) {
    panel->SetColor(pick(kColorOrange));
    panel->SetFontColor(system ? QColor(Qt::black) : QColor(Qt::blue));
  }
  for (TPanel* panel : {PanelGoogle, PanelAmazon, PanelRakuten, Panel_CM, Panel_CM_Image, Panel_AmazonImage,
                        Panel_CMClient, Panel_AmazonNext, Panel_AmazonPad, Label_AmazonCategory,
                        Label_AmazonItemTitle, Label_AmazonNextItem}) {
    panel->SetColor(system ? face : QColor(Qt::white));
  }
  for (TPageControl* control : {PageControl_Center, PageControl_Diary, PageControl_Community}) {
    control->Tabs()->update();
  }
}

void TForm_Info::DrawTab(TPageControl* control, QPainter& painter, int index, const QRect& rect, bool active) {
  DrawPageTab(painter, rect, control->tabText(index), active ? tabColor : QColor(Qt::white));
}

void TForm_Info::FocusSearchBox() { EditQuery->setFocus(); }

void TForm_Info::Observer_InstantJuboUpdate(TObserver* /*sender*/) {
  ApplyTopMost();
  ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
}

void TForm_Info::FormActivate() { FocusSearchBox(); }

void TForm_Info::FormShow() {
  ApplyColumnWidths();
  StringGridNewItem->SetRow(0, {Text("  月  日"), Text("タイトル"), QString()});
  StringGrid_ReceiveMessages->SetRow(0, {Text("差出人"), Text("件名"), Text("日付")});
  StringGrid_DiaryDraft->SetRow(0, {Text("日付"), Text("タイトル"), Text("削除")});
  for (TStringGrid* grid : {StringGridNewItem, StringGrid_ReceiveMessages, StringGrid_DiaryDraft,
                            StringGrid_LastLoginTime, StringGrid_Footprint}) {
    grid->setCurrentCell(0, 0);
  }
}

void TForm_Info::FormHide() { ShowNextCMItem(); }

void TForm_Info::ApplyColumnWidths() {
  auto widths = [](TStringGrid* grid, std::initializer_list<int> columns) {
    int column = 0;
    for (const int width : columns) grid->SetColWidth(column++, width);
  };
  for (TStringGrid* grid : {StringGridNewItem, StringGrid_ReceiveMessages, StringGrid_Footprint, StringGrid_DiaryDraft}) {
    FitColumnWidths(grid);
  }
  widths(StringGrid_LastLoginTime, {StringGrid_LastLoginTime->ClientWidth() - 100, 100});
  for (TStringGrid* grid : {StringGrid_MyDiaryList, StringGrid_MyJuboNewDiary, StringGrid_MyJuboDiaryCommnet,
                            StringGrid_DiaryComment, StringGrid_NewTopics, StringGrid_CommunityTopics}) {
    grid->SetColWidth(0, grid->ClientWidth());
  }
}

void TForm_Info::FitColumnWidths(TStringGrid* grid) {
  const int client = grid->ClientWidth();
  if (grid == StringGridNewItem) {
    // The kind's mark, 3 pixels and 1 before the cell's edge, after the date.
    const int date = grid->FittedWidth(0, 55, 4);
    grid->SetColWidth(0, date);
    grid->SetColWidth(1, client - date - 20);
    grid->SetColWidth(2, 20);
  } else if (grid == StringGrid_ReceiveMessages) {
    const int date = grid->FittedWidth(2, 50);
    grid->SetColWidth(0, 55);
    grid->SetColWidth(1, client - 55 - date);
    grid->SetColWidth(2, date);
  } else if (grid == StringGrid_Footprint) {
    const int time = grid->FittedWidth(0, 120);
    grid->SetColWidth(0, time);
    grid->SetColWidth(1, client - time);
  } else if (grid == StringGrid_DiaryDraft) {
    const int date = grid->FittedWidth(0, 75);
    grid->SetColWidth(0, date);
    grid->SetColWidth(1, client - date - 25);
    grid->SetColWidth(2, 25);
  }
}

void TForm_Info::FormResize() {
  ApplyColumnWidths();
  ComboBox_CommunityList->resize(Panel_CommunityList->width(), ComboBox_CommunityList->height());

  const int searchWidth = PanelSearch->contentsRect().width();
  EditQuery->resize(std::max(0, searchWidth - 19), EditQuery->height());
  const int w = (searchWidth - 32) / 3;
  PanelGoogle->setGeometry(8, PanelGoogle->y(), w, PanelGoogle->height());
  PanelCommunity->setGeometry(8, PanelCommunity->y(), w, PanelCommunity->height());
  PanelAmazon->setGeometry(w + 16, PanelAmazon->y(), w, PanelAmazon->height());
  PanelDiary->setGeometry(w + 16, PanelDiary->y(), w, PanelDiary->height());
  PanelRakuten->setGeometry(searchWidth - w - 8, PanelRakuten->y(), w, PanelRakuten->height());
  PanelAlbum->setGeometry(searchWidth - w - 8, PanelAlbum->y(), w, PanelAlbum->height());

  const int v = (PanelLinks->contentsRect().width() - 2 * Panel_ShowLink->width()) / 3;
  Panel_ShowLink->move(v, Panel_ShowLink->y());
  Panel_SendMessage->move(v + Panel_ShowLink->x() + Panel_ShowLink->width(), Panel_SendMessage->y());
}

void TForm_Info::CMMouseEnter() {
  const QRect image(Image_AmazonImage->mapToGlobal(QPoint(0, 0)),
                    QSize(Image_AmazonImage->width() + 1, Image_AmazonImage->height() + 1));
  const bool inside = image.contains(QCursor::pos());
  if (inside && !cmImageHot) {
    cmImageHot = true;
    HighlightAmazonImage();
  } else if (!inside && cmImageHot) {
    cmImageHot = false;
    UnhighlightAmazonImage();
  }
}

void TForm_Info::CMMouseLeave() {
  hotRow = 0;
  const std::pair<TStringGrid*, const char*> hints[] = {
      {StringGridNewItem, "新着情報"},
      {StringGrid_ReceiveMessages, "受信メッセージ一覧"},
      {StringGrid_LastLoginTime, "最終ログイン時間"},
      {StringGrid_Footprint, "足あと"},
      {StringGrid_DiaryDraft, "日記の下書き"}};
  for (const auto& [grid, hint] : hints) {
    grid->SetHint(Text(hint));
    grid->Repaint();
  }
  CMMouseEnter();  // the thumbnail test is the same for both
}

bool TForm_Info::OpenURL(const std::string& url) { return mainForm_.OpenURL(url); }

void TForm_Info::OpenSearch(const std::string& prefix, unsigned codePage) {
  const std::wstring text = EditQuery->text().toStdWString();
  std::string bytes;
  if (!UnicodeToMultiByte(bytes, text, codePage)) return;
  // Every byte that could end the query or change the address is encoded: the search text
  // stays a value of the last parameter.
  std::string encoded;
  UrlEncode(encoded, bytes);
  OpenURL(prefix + encoded);
}

std::string TForm_Info::ServicePage(const std::string& path) { return jubo::ServiceSite() + path; }

void TForm_Info::EditQueryKeyUp(int key, Qt::KeyboardModifiers shift) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && shift.testFlag(Qt::ShiftModifier)) PanelRakutenClick();
  if (enter && shift.testFlag(Qt::AltModifier)) PanelAmazonClick();
  if (enter && shift.testFlag(Qt::ControlModifier)) PanelGoogleClick();
}

void TForm_Info::PanelGoogleClick() {
  OpenSearch(std::string("http://") + WebSearchHost + "/search?hl=ja&lr=lang_ja&q=", platform::kCodePageUtf8);
  ShowNextCMItem();
}

void TForm_Info::PanelAmazonClick() {
  OpenSearch("http://" + ShopLinkHost() + "/exec/obidos/external-search?tag=" + AssociateTag +
                 "&encoding-string-jp=%E6%97%A5%E6%9C%AC%E8%AA%9E&index=blended&keyword=",
             platform::kCodePageUtf8);
  ShowNextCMItem();
}

void TForm_Info::PanelRakutenClick() {
  OpenSearch(std::string("http://") + SecondShopAffiliateHost + "/c/" + SecondShopAffiliateID + "/?sv=2&p=0&sitem=",
             platform::kCodePageEucJp);
  ShowNextCMItem();
}

void TForm_Info::PanelCommunityClick() {
  OpenSearch(ServicePage("/search_community.pl?sort=date&submit=main&category_id=0&keyword="),
             platform::kCodePageEucJp);
  ShowNextCMItem();
}

void TForm_Info::N_CommuSMemberClick() {
  OpenSearch(ServicePage("/search_community.pl?sort=member&submit=main&category_id=0&keyword="),
             platform::kCodePageEucJp);
}

void TForm_Info::PanelDiaryClick() {
  OpenSearch(ServicePage("/search_diary.pl?keyword="), platform::kCodePageEucJp);
  ShowNextCMItem();
}

void TForm_Info::PanelAlbumClick() {
  OpenSearch(ServicePage("/search_album.pl?submit=search&type=pho&keyword="), platform::kCodePageEucJp);
  ShowNextCMItem();
}

void TForm_Info::PanelMouseDown(TPanel* panel, Qt::MouseButton button) {
  if (button == Qt::LeftButton) panel->SetBevel(TPanel::Bevel::Lowered);
}

void TForm_Info::PanelMouseUp(TPanel* panel, Qt::MouseButton button) {
  if (button == Qt::LeftButton) panel->SetBevel(TPanel::Bevel::Raised);
}

void TForm_Info::PanelCommunityMouseUp(Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    activateWindow();
    PopupMenu_ComuSearch->popup(QCursor::pos());
  } else if (button == Qt::LeftButton) {
    PanelCommunity->SetBevel(TPanel::Bevel::Raised);
  }
}

void TForm_Info::Panel_ShowLinkClick() {
  ShowNextCMItem();
  mainForm_.ForegroundForPopup();
}

void TForm_Info::Panel_SendMessageClick() {
  mainForm_.PM_SendMessageClick();
  ShowNextCMItem();
}

void TForm_Info::OnMyProfileReady() {
  if (TempInfoContainer && TempInfoContainer->MyProfile.userId != 0) {
    const jubo::JuboProfile& profile = TempInfoContainer->MyProfile;
    setWindowTitle(Text(kCaption) + QStringLiteral(" - ") + QString::number(profile.userId));
    // The rankings are taken only before the reader thread starts on them.
    if (OptionContainer && OptionContainer->EnableAmazonSyncProfile && !profileReady && firstCMTick) {
      rankingList.EnableByProfileJob(profile.jobCode);
      rankingList.EnableByProfileHobbies(profile.hobbyCodes);
    }
  }
  profileReady = true;
  if (communityListReady && firstCMTick) Timer_UpdateCMTimer();
}

void TForm_Info::OnCommunityListReady() {
  if (OptionContainer && OptionContainer->EnableAmazonSyncCommunities && !OptionContainer->Communities.items.empty() &&
      !communityListReady && firstCMTick) {
    for (const jubo::CommunityItem& community : OptionContainer->Communities.items) {
      rankingList.keywords.push_back(community.name);
    }
  }
  communityListReady = true;
  if (profileReady && firstCMTick) Timer_UpdateCMTimer();
}
