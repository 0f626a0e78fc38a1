/*
 * Builds and runs the settings dialog: all seven pages are created on its first show, each show
 * loads the stored options into the controls, and OK checks the account fields, writes every
 * control back into the options and saves them. While the dialog is being edited the instant
 * window's hot key stays unregistered. A hide without OK registers it again through hideEvent, and
 * after OK the options' save notification does it. Community choices are kept by id in item data,
 * and ids that match no known community are carried through unchanged.
 */
#include "windows/SettingUnit.h"

#include "components/NumberEdit.h"
#include "components/WorkArea.h"
#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"
#include "state/OptionContainerUnit.h"
#include "state/PasswordCipher.h"
#include "windows/FileDialog.h"
#include "windows/FormFont.h"
#include "windows/HotKeyEdit.h"
#include "windows/WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// The program's settings dialog, or null; the destructor clears it only while it still points to
// that dialog, so a newer one stays recorded.
TForm_Setting* Form_Setting = nullptr;

namespace {

// Check cycles in milliseconds, one per item of the cycle combo and in the same order: index 0 is
// 60000 (1分) and index 8 is 3600000 (1時間).
constexpr std::array<int, 9> kCycles = {60000, 120000, 180000, 300000, 600000, 900000, 1200000, 1800000, 3600000};
// Index 3 is 300000 ms, the 5分 item; used for a stored cycle missing from the table and for an
// index outside it.
constexpr int kDefaultCycleIndex = 3;
// Upper bound on the community slots read in FormShow and written on OK.
constexpr int kMaxListedCommunities = 1000;

// These texts go into one message box when OK finds the e-mail or the password empty.
constexpr const char* kMissingTitle = "未入力項目があります";
constexpr const char* kMissingEmail = "メールアドレスが入力されていません。";
constexpr const char* kMissingPassword = "パスワードが入力されていません。";

// Conversions between the UTF-8 strings the options hold and Qt text; passing the size keeps any
// zero bytes inside the string.
QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A sunken horizontal rule, drawn under each row of the check page.
QFrame* BottomLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The first control of the page that Tab reaches.
QWidget* FirstField(QWidget* page) {
  // Follows the focus chain once round, from the page back to itself; the first widget inside the
  // page that accepts Tab, is enabled and would be visible wins, and null when none does.
  for (QWidget* widget = page->nextInFocusChain(); widget != page; widget = widget->nextInFocusChain()) {
    if (page->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled() &&
        widget->isVisibleTo(page)) {
      return widget;
    }
  }
  return nullptr;
}

QListWidgetItem* CommunityItem(const QString& name, int id) {
  auto* item = new QListWidgetItem(name);  // plain text: names come from the service
  // The community id is kept in Qt::UserRole; repeat checks and OK read it back from there, never
  // from the name.
  item->setData(Qt::UserRole, id);
  return item;
}

}  // namespace

TForm_Setting::TForm_Setting(windows::IMainFormServices& mainForm, QWidget* parent)
    : QDialog(parent), mainForm_(mainForm) {
  setWindowTitle(QStringLiteral("Jubo Alert 設定"));
  setFont(windows::ProportionalGothic(12));
  new components::WorkAreaGuard(*this);  // opens inside the work area, whole
}

TForm_Setting::~TForm_Setting() {
  if (Form_Setting == this) Form_Setting = nullptr;
}

void TForm_Setting::setVisible(bool visible) {
  // BuildControls runs before QDialog shows the dialog, so showEvent and FormShow always find the
  // controls; after the first time it returns at once.
  if (visible) BuildControls();
  QDialog::setVisible(visible);
}

// Escape and the title bar's close both end in reject, which takes the Cancel path, so hideEvent
// restores the hot key.
void TForm_Setting::reject() { platform::RunHandler([this] { Button_CancelClick(); }); }

void TForm_Setting::BuildControls() {
  // Built once: a later show would otherwise add every page again.
  if (Setting_PageControl) return;
  Setting_PageControl = new QTabWidget(this);
  // The seven page captions in one row, all of them whole: the page control is made as wide
  // as its tab bar needs in this font (see below), never scrolled.
  Setting_PageControl->setUsesScrollButtons(false);

  // The pages are added in this order, which is the order of their tabs.
  BuildAccountPage();
  BuildCheckPage();
  BuildCommunityPage();
  BuildAlertPage();
  BuildBrowserPage();
  BuildLogPage();
  BuildOtherPage();

  // Made after the pages: Tab goes from the tabs through the page's fields, then to OK and
  // キャンセル (the order of the controls' making).
  Button_OK = new QPushButton(QStringLiteral("OK"), this);
  Button_Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  // Default button, so Enter in a field presses OK.
  Button_OK->setDefault(true);
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });

  // At least the designed 401 x 329 with the dialog's margins around it (447 x 405), wider
  // when the captions need it (the tab bar spans the page control) and taller when a page's
  // rows need it in this font; the buttons keep to the right and bottom edges.
  const int pagesWidth = std::max(401, Setting_PageControl->tabBar()->sizeHint().width());
  // The minimum size hint covers the tallest page's rows in the dialog's font.
  const int pagesHeight = std::max(329, Setting_PageControl->minimumSizeHint().height());
  // 46 is 16 pixels to the page control's left plus 30 to its right: with the designed 401 the
  // dialog is 447 wide; likewise 76 below plus 8 above gives 329 + 76 = 405 high.
  const int width = pagesWidth + 46;
  setFixedSize(width, pagesHeight + 76);
  Setting_PageControl->setGeometry(16, 8, pagesWidth, pagesHeight);
  // Buttons are 75 x 25 and sit 11 pixels below the pages; at width 447, OK starts at x 240 and
  // キャンセル at 328, ending 44 pixels from the right edge.
  Button_OK->setGeometry(width - 207, pagesHeight + 11, 75, 25);
  Button_Cancel->setGeometry(width - 119, pagesHeight + 11, 75, 25);
}

namespace {

QFileDialog* OpenFileDialog(QWidget* parent, const QString& filter) {
  QFileDialog* dialog = windows::MakeFileDialog(parent, filter);
  // Only a file that exists can be chosen, and the dialog opens rather than saves.
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  return dialog;
}

}  // namespace

QFileDialog* TForm_Setting::SoundFileDialog() {
  // Made on first use and kept on the dialog for every later browse.
  if (!OpenDialog) OpenDialog = OpenFileDialog(this, QStringLiteral("WAVEファイル (*.wav)"));
  return OpenDialog;
}

QFileDialog* TForm_Setting::BrowserFileDialog() {
  if (!Browser_OpenDialog) {
    Browser_OpenDialog =
        OpenFileDialog(this, QStringLiteral("実行ファイル ( *.exe ) (*.exe);;すべてのファイル (*)"));
    // Programs on this system have no extension: all files are offered first.
    Browser_OpenDialog->selectNameFilter(QStringLiteral("すべてのファイル (*)"));
  }
  return Browser_OpenDialog;
}

void TForm_Setting::BuildAccountPage() {
  Account_TabSheet = new QWidget;
  Setting_PageControl->addTab(Account_TabSheet, QStringLiteral("アカウント"));
  auto* page = new QVBoxLayout(Account_TabSheet);
  auto* group = new QGroupBox(QStringLiteral("アカウント"), Account_TabSheet);
  auto* grid = new QGridLayout(group);
  Label_UserEMail = new QLabel(QStringLiteral("ログイン用メールアドレス"), group);
  Edit_UserEMail = new QLineEdit(group);
  Label_Password = new QLabel(QStringLiteral("ログイン用パスワード"), group);
  Edit_UserPassword = new QLineEdit(group);
  // Echo is masked, so the stored password loaded in FormShow is never shown as text.
  Edit_UserPassword->setEchoMode(QLineEdit::Password);
  grid->addWidget(Label_UserEMail, 0, 0);
  grid->addWidget(Edit_UserEMail, 1, 0);
  grid->addWidget(Label_Password, 2, 0);
  grid->addWidget(Edit_UserPassword, 3, 0);
  page->addWidget(group);
  page->addStretch(1);
}

void TForm_Setting::BuildCheckPage() {
  Check_TabSheet = new QWidget;
  Setting_PageControl->addTab(Check_TabSheet, QStringLiteral("チェック項目"));
  auto* grid = new QGridLayout(Check_TabSheet);
  grid->setVerticalSpacing(2);
  int row = 0;
  // Each call fills two grid rows: the label and its check boxes, then a rule across all three
  // columns; row grows by 2.
  auto addRow = [&](QLabel* label, QCheckBox* middle, QCheckBox* right) {
    grid->addWidget(label, row, 0);
    // A null check box leaves its cell empty, as for rows with no list option.
    if (middle) grid->addWidget(middle, row, 1);
    if (right) grid->addWidget(right, row, 2);
    ++row;
    grid->addWidget(BottomLine(Check_TabSheet), row++, 0, 1, 3);
  };
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), Check_TabSheet); };
  auto alert = [this] { return new QCheckBox(QStringLiteral("アラートする"), Check_TabSheet); };
  auto list = [this] { return new QCheckBox(QStringLiteral("リストへ追加"), Check_TabSheet); };

  CheckBox_AlertMessage = alert();
  CheckBox_NotifyNewMesByMessenger = new QCheckBox(QStringLiteral("メッセンジャーで通知"), Check_TabSheet);
  addRow(label("新着メッセージ"), CheckBox_AlertMessage, CheckBox_NotifyNewMesByMessenger);
  CheckBox_AlertComment = alert();
  addRow(label("新着コメント"), CheckBox_AlertComment, nullptr);
  CheckBox_AlertDiary = alert();
  CheckBox_ListDiary = list();
  addRow(label("新着日記"), CheckBox_AlertDiary, CheckBox_ListDiary);
  CheckBox_AlertDiaryRes = alert();
  CheckBox_ListDiaryComment = list();
  addRow(label("新着日記コメントレス^2"), CheckBox_AlertDiaryRes, CheckBox_ListDiaryComment);
  CheckBox_AlertCommunity = alert();
  CheckBox_ListCommunity = list();
  addRow(label("コミュニティー新着書込"), CheckBox_AlertCommunity, CheckBox_ListCommunity);
  CheckBox_AlertAlbumComment = alert();
  addRow(label("新着アルバムコメント"), CheckBox_AlertAlbumComment, nullptr);
  CheckBox_AlertMovieComment = alert();
  addRow(label("新着動画コメント"), CheckBox_AlertMovieComment, nullptr);
  Label_NewFootprint = label("新しい足あと");
  CheckBox_AlertFootprint = alert();
  CheckBox_ListFootprint = list();
  addRow(Label_NewFootprint, CheckBox_AlertFootprint, CheckBox_ListFootprint);
  // The row after the last rule takes all spare height, which keeps the rows at the top of the
  // page.
  grid->setRowStretch(row, 1);

  // Messenger notification is offered only while message alerts are on.
  connect(CheckBox_AlertMessage, &QCheckBox::clicked, this, [this] { UpdateMessageControls(); });
}

void TForm_Setting::BuildCommunityPage() {
  ListCheck_TabSheet = new QWidget;
  Setting_PageControl->addTab(ListCheck_TabSheet, QStringLiteral("コミュニティー"));
  auto* grid = new QGridLayout(ListCheck_TabSheet);
  CheckBox_ListCommunityID = new QCheckBox(QStringLiteral("次のコミュニティーのみ通知する"), ListCheck_TabSheet);
  ListBox_Communities = new QListWidget(ListCheck_TabSheet);
  ListBox_CheckCommunities = new QListWidget(ListCheck_TabSheet);
  // Both lists sort by name, so items appear in name order whatever order they were added or
  // stored in.
  for (QListWidget* list : {ListBox_Communities, ListBox_CheckCommunities}) list->setSortingEnabled(true);
  Button_AddCommunity = new QPushButton(QStringLiteral("> 追加 >"), ListCheck_TabSheet);
  Button_DelCommunity = new QPushButton(QStringLiteral("< 削除 <"), ListCheck_TabSheet);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_AddCommunity);
  buttons->addWidget(Button_DelCommunity);
  buttons->addStretch(1);
  grid->addWidget(CheckBox_ListCommunityID, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("コミュニティー一覧"), ListCheck_TabSheet), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("通知するコミュニティー"), ListCheck_TabSheet), 1, 2);
  grid->addWidget(ListBox_Communities, 2, 0);
  grid->addLayout(buttons, 2, 1);
  grid->addWidget(ListBox_CheckCommunities, 2, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  // The community lists can be used only while the notify-only check is on.
  connect(CheckBox_ListCommunityID, &QCheckBox::clicked, this, [this] { UpdateCommunityControls(); });
  connect(Button_AddCommunity, &QPushButton::clicked, this, [this] { Button_AddCommunityClick(); });
  connect(Button_DelCommunity, &QPushButton::clicked, this, [this] { Button_DelCommunityClick(); });
}

void TForm_Setting::BuildAlertPage() {
  Way_TabSheet = new QWidget;
  Setting_PageControl->addTab(Way_TabSheet, QStringLiteral("アラート"));
  auto* page = new QVBoxLayout(Way_TabSheet);

  auto* sound = new QGroupBox(QStringLiteral("アラートサウンド"), Way_TabSheet);
  auto* soundGrid = new QGridLayout(sound);
  CheckBox_EnableAlertSound = new QCheckBox(QStringLiteral("有効/無効"), sound);
  Edit_AlertSoundFileName = new QLineEdit(sound);
  Button_AlertSoundBrowse = new QPushButton(QStringLiteral("参照"), sound);
  soundGrid->addWidget(CheckBox_EnableAlertSound, 0, 0, 1, 2);
  soundGrid->addWidget(Edit_AlertSoundFileName, 1, 0);
  soundGrid->addWidget(Button_AlertSoundBrowse, 1, 1);
  page->addWidget(sound);

  auto* window = new QGroupBox(QStringLiteral("アラートウィンドウ"), Way_TabSheet);
  auto* windowGrid = new QGridLayout(window);
  windowGrid->setVerticalSpacing(2);
  CheckBox_AlertWindow = new QCheckBox(QStringLiteral("表示/非表示"), window);
  CheckBox_MoveFocusToAlertWindow = new QCheckBox(QStringLiteral("フォーカスを移動する"), window);
  CheckBox_AutoHideAlertWindow = new QCheckBox(QStringLiteral("自動的に非表示にする"), window);
  NumberEdit_AlertWinHideTime = new TNumberEdit(window);
  // A starting value until FormShow loads the stored time.
  NumberEdit_AlertWinHideTime->SetValue(10);
  NumberEdit_AlertWinHideTime->setFixedWidth(40);
  CheckBox_AppeaseWithAlertWindow = new QCheckBox(QStringLiteral("自動非表示時アラート状態を解除"), window);
  AlertWindowKey_CheckBox = new QCheckBox(QStringLiteral("キー操作を有効にする"), window);
  auto* hideRow = new QHBoxLayout;
  hideRow->addSpacing(20);
  hideRow->addWidget(NumberEdit_AlertWinHideTime);
  hideRow->addWidget(new QLabel(QStringLiteral("秒後に非表示にする"), window));
  hideRow->addStretch(1);
  windowGrid->addWidget(CheckBox_AlertWindow, 0, 0);
  windowGrid->addWidget(CheckBox_MoveFocusToAlertWindow, 1, 0);
  windowGrid->addWidget(CheckBox_AutoHideAlertWindow, 2, 0);
  windowGrid->addLayout(hideRow, 3, 0);
  windowGrid->addWidget(CheckBox_AppeaseWithAlertWindow, 4, 0);
  windowGrid->addWidget(AlertWindowKey_CheckBox, 5, 0);
  page->addWidget(window);

  auto* messenger = new QGroupBox(QStringLiteral("メッセンジャー"), Way_TabSheet);
  auto* messengerLayout = new QVBoxLayout(messenger);
  CheckBox_SealReceiveMessage = new QCheckBox(QStringLiteral("受信時封をする"), messenger);
  messengerLayout->addWidget(CheckBox_SealReceiveMessage);
  page->addWidget(messenger);
  page->addStretch(1);

  connect(CheckBox_EnableAlertSound, &QCheckBox::clicked, this, [this] { UpdateSoundControls(); });
  connect(Button_AlertSoundBrowse, &QPushButton::clicked, this, [this] { Button_AlertSoundBrowseClick(); });
  connect(CheckBox_AlertWindow, &QCheckBox::clicked, this, [this] { UpdateAlertWindowControls(); });
  // clicked fires only on the user's click, not on setChecked, so FormShow sets each enable state
  // itself after loading.
  connect(CheckBox_AutoHideAlertWindow, &QCheckBox::clicked, this, [this] { UpdateAutoHideControls(); });
}

void TForm_Setting::BuildBrowserPage() {
  Browser_TabSheet = new QWidget;
  Setting_PageControl->addTab(Browser_TabSheet, QStringLiteral("ブラウザ"));
  auto* grid = new QGridLayout(Browser_TabSheet);
  DefaultBrowser_RadioButton = new QRadioButton(QStringLiteral("通常使うブラウザを使用する"), Browser_TabSheet);
  CustomBrowser_RadioButton = new QRadioButton(QStringLiteral("次に指定するブラウザを使用する"), Browser_TabSheet);
  // Default browser is the starting choice; FormShow sets both buttons from the options.
  DefaultBrowser_RadioButton->setChecked(true);
  BrowserPath_Edit = new QLineEdit(Browser_TabSheet);
  BrowserBrowse_Button = new QPushButton(QStringLiteral("参照"), Browser_TabSheet);
  grid->addWidget(DefaultBrowser_RadioButton, 0, 0, 1, 2);
  grid->addWidget(CustomBrowser_RadioButton, 1, 0, 1, 2);
  grid->addWidget(BrowserPath_Edit, 2, 0);
  grid->addWidget(BrowserBrowse_Button, 2, 1);
  grid->setRowStretch(3, 1);

  // Both buttons are connected because clicked fires only on the one the user clicked, and either
  // choice changes whether the path can be edited.
  connect(DefaultBrowser_RadioButton, &QRadioButton::clicked, this, [this] { UpdateBrowserControls(); });
  connect(CustomBrowser_RadioButton, &QRadioButton::clicked, this, [this] { UpdateBrowserControls(); });
  connect(BrowserBrowse_Button, &QPushButton::clicked, this, [this] { BrowserBrowse_ButtonClick(); });
}

void TForm_Setting::BuildLogPage() {
  Log_TabSheet = new QWidget;
  Setting_PageControl->addTab(Log_TabSheet, QStringLiteral("ログ / 色 / サイクル"));
  auto* page = new QVBoxLayout(Log_TabSheet);

  auto* log = new QGroupBox(QStringLiteral("足あとログ"), Log_TabSheet);
  auto* logLayout = new QVBoxLayout(log);
  CheckBox_EnableFootprintLog = new QCheckBox(QStringLiteral("足あとのログを取る"), log);
  logLayout->addWidget(CheckBox_EnableFootprintLog);
  page->addWidget(log);
  CheckBox_OutoutLogs = new QCheckBox(QStringLiteral("新着項目をログファイルに書き出す"), Log_TabSheet);
  page->addWidget(CheckBox_OutoutLogs);

  auto* colour = new QGroupBox(QStringLiteral("ウィンドウ カラー"), Log_TabSheet);
  auto* colourLayout = new QVBoxLayout(colour);
  ComboBox_WindowColor = new QComboBox(colour);
  // The chosen index goes to SetWindowColor on OK and comes back from WindowColor in FormShow.
  ComboBox_WindowColor->addItems({QStringLiteral("Jubo カラー"), QStringLiteral("Windows カラー")});
  colourLayout->addWidget(ComboBox_WindowColor);
  page->addWidget(colour);

  auto* cycles = new QGroupBox(QStringLiteral("確認サイクル"), Log_TabSheet);
  auto* cycleGrid = new QGridLayout(cycles);
  Label_FootprintCheck = new QLabel(QStringLiteral("足あとのチェックとログ"), cycles);
  NumberEdit_FootprintCycle = new TNumberEdit(cycles);
  NumberEdit_FootprintCycle->SetValue(10);
  NumberEdit_FootprintCycle->setFixedWidth(50);
  Label_FootprintCycle = new QLabel(QStringLiteral("分に1回"), cycles);
  ComboBox_CheckCycle = new QComboBox(cycles);
  // These nine items line up with kCycles, index for index.
  ComboBox_CheckCycle->addItems({QStringLiteral("1分"), QStringLiteral("2分"), QStringLiteral("3分"),
                                 QStringLiteral("5分"), QStringLiteral("10分"), QStringLiteral("15分"),
                                 QStringLiteral("20分"), QStringLiteral("30分"), QStringLiteral("1時間")});
  cycleGrid->addWidget(Label_FootprintCheck, 0, 0);
  cycleGrid->addWidget(NumberEdit_FootprintCycle, 0, 1);
  cycleGrid->addWidget(Label_FootprintCycle, 0, 2);
  cycleGrid->addWidget(new QLabel(QStringLiteral("その他 確認サイクル"), cycles), 1, 0);
  cycleGrid->addWidget(ComboBox_CheckCycle, 1, 1, 1, 2);
  cycleGrid->setColumnStretch(3, 1);
  page->addWidget(cycles);
  page->addStretch(1);

  connect(CheckBox_EnableFootprintLog, &QCheckBox::clicked, this, [this] { UpdateFootprintLogControls(); });
  // textEdited fires only on the user's typing, not on SetValue, so the correction below does not
  // call itself.
  connect(NumberEdit_FootprintCycle, &QLineEdit::textEdited, this, [this] { NumberEdit_FootprintCycleChange(); });
}

void TForm_Setting::BuildOtherPage() {
  Operation_TabSheet = new QWidget;
  Setting_PageControl->addTab(Operation_TabSheet, QStringLiteral("その他"));
  auto* page = new QVBoxLayout(Operation_TabSheet);

  auto* tray = new QGroupBox(QStringLiteral("トレイアイコンの設定"), Operation_TabSheet);
  auto* trayGrid = new QGridLayout(tray);
  ComboBox_DBClickBehavior = new QComboBox(tray);
  // The item index is what TrayIconDBClickBehavior stores and FormShow selects again, so the
  // items' order is part of the stored setting.
  ComboBox_DBClickBehavior->addItems({QStringLiteral("Juboを開く"), QStringLiteral("何もしない"),
                                      QStringLiteral("一時停止/再開の切り替え"), QStringLiteral("Instant Juboの開閉"),
                                      QStringLiteral("Instant Juboを前面へ移動"),
                                      QStringLiteral("設定ダイアログを開く")});
  trayGrid->addWidget(new QLabel(QStringLiteral("ダブルクリック時の動作"), tray), 0, 0);
  trayGrid->addWidget(ComboBox_DBClickBehavior, 0, 1);
  page->addWidget(tray);

  auto* instant = new QGroupBox(QStringLiteral("Instant Juboの設定"), Operation_TabSheet);
  auto* instantGrid = new QGridLayout(instant);
  CheckBox_OpenInstantWithRun = new QCheckBox(QStringLiteral("起動時に開く"), instant);
  CheckBox_AlwayTopInstnat = new QCheckBox(QStringLiteral("常に最前面に表示する"), instant);
  HotKey_InstantJubo = new THotKeyEdit(instant);
  instantGrid->addWidget(CheckBox_OpenInstantWithRun, 0, 0, 1, 2);
  instantGrid->addWidget(CheckBox_AlwayTopInstnat, 1, 0, 1, 2);
  instantGrid->addWidget(new QLabel(QStringLiteral("次のショートカットキーで開く"), instant), 2, 0);
  instantGrid->addWidget(HotKey_InstantJubo, 2, 1);
  page->addWidget(instant);

  auto* ranking = new QGroupBox(QStringLiteral("Amazon ランキング"), Operation_TabSheet);
  auto* rankingLayout = new QVBoxLayout(ranking);
  CheckBox_AmazonSyncProfile = new QCheckBox(QStringLiteral("プロフィールと連動する"), ranking);
  CheckBox_AmazonSyncCommunities = new QCheckBox(QStringLiteral("コミュニティーと連動する"), ranking);
  rankingLayout->addWidget(CheckBox_AmazonSyncProfile);
  rankingLayout->addWidget(CheckBox_AmazonSyncCommunities);
  page->addWidget(ranking);
  page->addStretch(1);
}

// Linear search: a stored value not in the table, say 240000, gives index 3, so the combo shows 5分
// and OK would store 300000.
int TForm_Setting::CycleToIndex(int milliseconds) {
  const auto found = std::find(kCycles.begin(), kCycles.end(), milliseconds);
  return found == kCycles.end() ? kDefaultCycleIndex : static_cast<int>(found - kCycles.begin());
}

int TForm_Setting::IndexToCycle(int index) {
  // An index of -1 (no item chosen) or above 8 gives the default 300000.
  if (index < 0 || index >= static_cast<int>(kCycles.size())) return kCycles[kDefaultCycleIndex];
  return kCycles[static_cast<std::size_t>(index)];
}

int TForm_Setting::GetCycle() const { return IndexToCycle(ComboBox_CheckCycle->currentIndex()); }

void TForm_Setting::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show, which comes from the window system rather than a show call, does not
  // reload, so edits in progress are kept.
  if (event->spontaneous()) return;
  platform::RunHandler([this] { FormShow(); });
  // Never in the field used last: left in the hot-key control, a key with Ctrl or Alt meant
  // for another field would become the hot key.
  if (QWidget* field = FirstField(Setting_PageControl->currentWidget())) field->setFocus(Qt::TabFocusReason);
}

void TForm_Setting::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Only a hide made by the program while editing; OK clears editing_ before it hides, so just
  // キャンセル, Escape or a close restore the hot key here.
  if (event->spontaneous() || !editing_) return;
  // Hidden without OK: nothing was stored; the hot key is back.
  editing_ = false;
  platform::RunHandler([this] { mainForm_.RegisterInstantHotKey(); });
}

void TForm_Setting::FormShow() {
  // In the middle of the work area, or beside the popup where that meets it.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    move(windows::OpeningPlace(components::WorkAreaOf(*screen), components::FrameOf(*this).size(),
                               mainForm_.AlertPopupRoom(*this)));
  }
  // The hot key is unregistered for as long as the dialog is being edited, so the key combination
  // reaches the dialog's controls; it comes back after OK or on the hide that ends editing.
  mainForm_.UnregisterInstantHotKey();
  // Set before the options check, so the hot key is restored on hide even when there are no
  // options to load.
  editing_ = true;
  // With no options the controls keep whatever they showed before.
  if (!OptionContainer) return;
  const TOptionContainer& options = *OptionContainer;

  Edit_UserEMail->setText(Text(options.Email));
  Edit_UserPassword->setText(Text(options.Password));
  // The stored cycle is matched to its combo item; an unknown value selects 5分.
  ComboBox_CheckCycle->setCurrentIndex(CycleToIndex(options.Cycle()));
  CheckBox_AlertMessage->setChecked(options.EnableAlertMessage);
  CheckBox_AlertComment->setChecked(options.EnableAlertComment);
  CheckBox_AlertDiary->setChecked(options.EnableAlertDiary);
  CheckBox_AlertCommunity->setChecked(options.EnableAlertCommunity);
  CheckBox_AlertDiaryRes->setChecked(options.EnableAlertDiaryRes);
  CheckBox_AlertAlbumComment->setChecked(options.EnableAlertAlbumComment);
  CheckBox_AlertMovieComment->setChecked(options.EnableAlertMovieComment);
  CheckBox_AlertFootprint->setChecked(options.EnableAlertFootprint);
  CheckBox_AlertWindow->setChecked(options.EnableShowAlertWindow);
  CheckBox_AutoHideAlertWindow->setChecked(options.EnableAutoHideAlertWindow);
  NumberEdit_AlertWinHideTime->SetValue(options.AutoHideAlertWindowTime());
  AlertWindowKey_CheckBox->setChecked(options.EnableAlertWindowKey);
  CheckBox_MoveFocusToAlertWindow->setChecked(options.EnableMoveFocusToAlertWindow);
  CheckBox_AppeaseWithAlertWindow->setChecked(options.EnableAppeaseWithAlertWindow);
  // An empty stored file name leaves the field as it was.
  if (!options.AlertSoundFileName.empty()) Edit_AlertSoundFileName->setText(Text(options.AlertSoundFileName));
  CheckBox_EnableAlertSound->setChecked(options.EnableAlertSound);
  CheckBox_ListDiary->setChecked(options.EnableListDiary);
  CheckBox_ListDiaryComment->setChecked(options.EnableListDiaryComment);
  CheckBox_ListCommunity->setChecked(options.EnableListCommunity);
  CheckBox_ListFootprint->setChecked(options.EnableListFootprint);
  CheckBox_ListCommunityID->setChecked(options.EnableNotifyCommunityForID);
  DefaultBrowser_RadioButton->setChecked(options.UseDefaultBrowser);
  CustomBrowser_RadioButton->setChecked(!options.UseDefaultBrowser);
  BrowserPath_Edit->setText(Text(options.CustomBrowserPath));
  // A stored value with no item leaves the combo with no current item (index -1).
  ComboBox_DBClickBehavior->setCurrentIndex(options.TrayIconDBClickBehavior);
  CheckBox_OpenInstantWithRun->setChecked(options.EnableOpenInstantJuboWithRun);
  CheckBox_AlwayTopInstnat->setChecked(options.EnableShowAlwaysTopInstantJubo);
  CheckBox_OutoutLogs->setChecked(options.EnableOutputLogs);
  CheckBox_EnableFootprintLog->setChecked(options.EnableLoggingFootprint);
  NumberEdit_FootprintCycle->SetValue(options.FootprintLogCycle());
  CheckBox_NotifyNewMesByMessenger->setChecked(options.EnablePopupReceiveMessage);
  CheckBox_SealReceiveMessage->setChecked(options.EnableSealReceiveMessage);
  CheckBox_AmazonSyncProfile->setChecked(options.EnableAmazonSyncProfile);
  CheckBox_AmazonSyncCommunities->setChecked(options.EnableAmazonSyncCommunities);
  ComboBox_WindowColor->setCurrentIndex(options.WindowColor());
  HotKey_InstantJubo->SetHotKeyCode(options.HotKeyCodeForInstant);

  // Refilled on every load from the communities the options hold, with their ids in item data.
  ListBox_Communities->clear();
  for (const jubo::CommunityItem& community : options.Communities.items) {
    ListBox_Communities->addItem(CommunityItem(QString::fromStdWString(community.name), community.id));
  }
  ListBox_CheckCommunities->clear();
  unlistedCommunityIds_.clear();
  // Stored slots are read in order up to the first 0 id, 1000 at most.
  for (int i = 0; i < kMaxListedCommunities; ++i) {
    const int id = options.GetCheckCommunityID(i);
    if (id == 0) break;
    const auto& communities = options.Communities.items;
    const auto found = std::find_if(communities.begin(), communities.end(),
                                    [id](const jubo::CommunityItem& community) { return community.id == id; });
    // A known id is listed by name, and AddCheckCommunity drops repeats; an unknown id is kept
    // aside once so OK writes it back. Example: slots 5, 9, 5, 0 with only 9 known list 9 and keep
    // 5 aside.
    if (found != communities.end()) {
      AddCheckCommunity(QString::fromStdWString(found->name), id);
    } else if (std::find(unlistedCommunityIds_.begin(), unlistedCommunityIds_.end(), id) ==
               unlistedCommunityIds_.end()) {
      unlistedCommunityIds_.push_back(id);
    }
  }

  // Enable states follow the checks just loaded, because setChecked does not fire the click
  // connections that normally update them.
  UpdateSoundControls();
  UpdateCommunityControls();
  UpdateBrowserControls();
  UpdateAlertWindowControls();
  UpdateAutoHideControls();
  UpdateFootprintLogControls();
  UpdateMessageControls();
}

void TForm_Setting::Button_OKClick() {
  // Both fields are checked before anything is stored: with either empty the dialog stays open and
  // the options are unchanged.
  const bool noEmail = Edit_UserEMail->text().isEmpty();
  const bool noPassword = Edit_UserPassword->text().isEmpty();
  if (noEmail || noPassword) {
    std::string text;
    if (noEmail) text = kMissingEmail;
    // Both empty gives the e-mail line, a line break and the password line; only the password
    // empty gives just its own line.
    if (noPassword) text += std::string(noEmail ? "\n" : "") + kMissingPassword;
    platform::MessageBox(text, kMissingTitle);
    return;
  }
  // The settings file cannot hold a longer one: every later save would fail.
  if (Utf8(Edit_UserPassword->text()).size() > kMaxStoredPasswordLength) {
    // The length is counted in UTF-8 bytes, so a password of multi-byte characters reaches the
    // limit with fewer characters.
    platform::MessageBox(kPasswordTooLong, "Jubo Alert - エラー");
    return;
  }
  // The number edits take their value when they lose the focus; OK may come without that.
  for (TNumberEdit* edit : {NumberEdit_AlertWinHideTime, NumberEdit_FootprintCycle}) edit->SetText(edit->GetText());
  // Editing ends here: the notification below registers the hot key again, the new one.
  editing_ = false;
  // With no options nothing is stored, yet the main form is still told to import cookies and start
  // its timers, and the dialog hides.
  if (OptionContainer) {
    TOptionContainer& options = *OptionContainer;
    const std::string email = Utf8(Edit_UserEMail->text());
    const std::string password = Utf8(Edit_UserPassword->text());
    // A changed account needs nothing more here: the service client drops the old account's
    // login before the next read for this one.
    options.Email = email;
    options.Password = password;
    // The combo index becomes milliseconds through kCycles; no item chosen stores the 5分 default.
    options.SetCycle(IndexToCycle(ComboBox_CheckCycle->currentIndex()));
    options.EnableAlertMessage = CheckBox_AlertMessage->isChecked();
    options.EnableAlertComment = CheckBox_AlertComment->isChecked();
    options.EnableAlertDiary = CheckBox_AlertDiary->isChecked();
    options.EnableAlertCommunity = CheckBox_AlertCommunity->isChecked();
    options.EnableAlertDiaryRes = CheckBox_AlertDiaryRes->isChecked();
    options.EnableAlertAlbumComment = CheckBox_AlertAlbumComment->isChecked();
    options.EnableAlertMovieComment = CheckBox_AlertMovieComment->isChecked();
    options.EnableAlertFootprint = CheckBox_AlertFootprint->isChecked();
    options.EnableShowAlertWindow = CheckBox_AlertWindow->isChecked();
    options.EnableAutoHideAlertWindow = CheckBox_AutoHideAlertWindow->isChecked();
    options.SetAutoHideAlertWindowTime(NumberEdit_AlertWinHideTime->Value());
    options.EnableAlertWindowKey = AlertWindowKey_CheckBox->isChecked();
    options.EnableMoveFocusToAlertWindow = CheckBox_MoveFocusToAlertWindow->isChecked();
    options.EnableAppeaseWithAlertWindow = CheckBox_AppeaseWithAlertWindow->isChecked();
    // An empty field stores an empty file name, which FormShow then leaves out when it loads.
    options.AlertSoundFileName = Utf8(Edit_AlertSoundFileName->text());
    options.EnableAlertSound = CheckBox_EnableAlertSound->isChecked();
    options.EnableListDiary = CheckBox_ListDiary->isChecked();
    options.EnableListDiaryComment = CheckBox_ListDiaryComment->isChecked();
    options.EnableListCommunity = CheckBox_ListCommunity->isChecked();
    options.EnableListFootprint = CheckBox_ListFootprint->isChecked();
    options.EnableNotifyCommunityForID = CheckBox_ListCommunityID->isChecked();
    options.UseDefaultBrowser = DefaultBrowser_RadioButton->isChecked();
    options.CustomBrowserPath = Utf8(BrowserPath_Edit->text());
    // A stored action the list has no entry for (nothing shown) stays as it was.
    if (ComboBox_DBClickBehavior->currentIndex() >= 0)
      options.TrayIconDBClickBehavior = ComboBox_DBClickBehavior->currentIndex();
    options.EnableOpenInstantJuboWithRun = CheckBox_OpenInstantWithRun->isChecked();
    options.EnableShowAlwaysTopInstantJubo = CheckBox_AlwayTopInstnat->isChecked();
    options.EnableOutputLogs = CheckBox_OutoutLogs->isChecked();
    options.EnableLoggingFootprint = CheckBox_EnableFootprintLog->isChecked();
    options.SetFootprintLogCycle(NumberEdit_FootprintCycle->Value());
    options.EnablePopupReceiveMessage = CheckBox_NotifyNewMesByMessenger->isChecked();
    options.EnableSealReceiveMessage = CheckBox_SealReceiveMessage->isChecked();
    options.EnableAmazonSyncProfile = CheckBox_AmazonSyncProfile->isChecked();
    options.EnableAmazonSyncCommunities = CheckBox_AmazonSyncCommunities->isChecked();
    // The colour combo's index is stored as it is.
    options.SetWindowColor(ComboBox_WindowColor->currentIndex());
    options.HotKeyCodeForInstant = HotKey_InstantJubo->HotKeyCode();

    // Listed communities come first, in the list's name order, then the unknown ids kept from
    // loading, 1000 slots at most.
    int count = 0;
    for (int i = 0; i < ListBox_CheckCommunities->count() && count < kMaxListedCommunities; ++i) {
      options.SetCheckCommunityID(count++, ListBox_CheckCommunities->item(i)->data(Qt::UserRole).toInt());
    }
    for (const int id : unlistedCommunityIds_) {
      if (count < kMaxListedCommunities) options.SetCheckCommunityID(count++, id);
    }
    // A 0 after the last used slot marks the end for FormShow; when all 1000 slots are filled no 0
    // is written. Example: three listed and one unknown fill slots 0 to 3 and write 0 into slot 4.
    if (count < kMaxListedCommunities) options.SetCheckCommunityID(count, 0);

    options.SaveAndNotify();  // the main form registers the hot key again
  }
  // This runs after the options are saved, so the main form works from the new settings.
  mainForm_.ImportCookiesAndStartTimers();
  // hide, not accept: hideEvent finds editing_ false and leaves the hot key to the save
  // notification.
  hide();
}

void TForm_Setting::Button_CancelClick() {
  hide();  // hideEvent registers the hot key again
}

void TForm_Setting::Button_AlertSoundBrowseClick() {
  QFileDialog* dialog = SoundFileDialog();
  // The current path is preselected, so the file dialog opens on it.
  if (!Edit_AlertSoundFileName->text().isEmpty()) dialog->selectFile(Edit_AlertSoundFileName->text());
  // Cancel or an empty selection leaves the field unchanged; only the first selected file is
  // taken.
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
    Edit_AlertSoundFileName->setText(dialog->selectedFiles().first());
  }
}

void TForm_Setting::BrowserBrowse_ButtonClick() {
  QFileDialog* dialog = BrowserFileDialog();
  if (!BrowserPath_Edit->text().isEmpty()) dialog->selectFile(BrowserPath_Edit->text());
  // As for the sound file: only an accepted, non-empty selection replaces the path.
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
    BrowserPath_Edit->setText(dialog->selectedFiles().first());
  }
}

void TForm_Setting::Button_AddCommunityClick() {
  const QListWidgetItem* item = ListBox_Communities->currentItem();
  // The item must be both current and selected; a current item the user has deselected adds
  // nothing.
  if (item && item->isSelected()) AddCheckCommunity(item->text(), item->data(Qt::UserRole).toInt());
}

void TForm_Setting::AddCheckCommunity(const QString& name, int id) {
  // Linear search by id, so the same community is never listed twice, even under a different name.
  for (int i = 0; i < ListBox_CheckCommunities->count(); ++i) {
    if (ListBox_CheckCommunities->item(i)->data(Qt::UserRole).toInt() == id) return;
  }
  ListBox_CheckCommunities->addItem(CommunityItem(name, id));
}

void TForm_Setting::Button_DelCommunityClick() {
  QListWidgetItem* item = ListBox_CheckCommunities->currentItem();
  // takeItem detaches the item from the list and delete frees it; an item not both current and
  // selected stays.
  if (item && item->isSelected()) delete ListBox_CheckCommunities->takeItem(ListBox_CheckCommunities->row(item));
}

void TForm_Setting::NumberEdit_FootprintCycleChange() {
  bool ok = false;
  int value = NumberEdit_FootprintCycle->text().toInt(&ok);
  if (!ok) value = 1;
  // A value of 0 or below, say -3, is replaced by 1 at once.
  if (value <= 0) NumberEdit_FootprintCycle->SetValue(1);
}

void TForm_Setting::UpdateSoundControls() {
  const bool enabled = CheckBox_EnableAlertSound->isChecked();
  Button_AlertSoundBrowse->setEnabled(enabled);
  Edit_AlertSoundFileName->setEnabled(enabled);
}

void TForm_Setting::UpdateCommunityControls() {
  const bool enabled = CheckBox_ListCommunityID->isChecked();
  ListBox_Communities->setEnabled(enabled);
  ListBox_CheckCommunities->setEnabled(enabled);
}

void TForm_Setting::UpdateBrowserControls() {
  // The path field and its browse button are usable only while the custom browser is chosen.
  const bool enabled = !DefaultBrowser_RadioButton->isChecked();
  BrowserPath_Edit->setEnabled(enabled);
  BrowserBrowse_Button->setEnabled(enabled);
}

void TForm_Setting::UpdateAlertWindowControls() {
  if (CheckBox_AlertWindow->isChecked()) {
    CheckBox_AutoHideAlertWindow->setEnabled(true);
    CheckBox_MoveFocusToAlertWindow->setEnabled(true);
    AlertWindowKey_CheckBox->setEnabled(true);
    // With the alert window on, the hide time and the appease check follow the auto-hide check.
    UpdateAutoHideControls();
  } else {
    for (QWidget* control :
         std::initializer_list<QWidget*>{CheckBox_AutoHideAlertWindow, CheckBox_MoveFocusToAlertWindow,
                                         AlertWindowKey_CheckBox, NumberEdit_AlertWinHideTime,
                                         CheckBox_AppeaseWithAlertWindow}) {
      // With no alert window, every control that configures it is turned off, the hide time and
      // appease check included.
      control->setEnabled(false);
    }
  }
}

void TForm_Setting::UpdateAutoHideControls() {
  const bool enabled = CheckBox_AutoHideAlertWindow->isChecked();
  NumberEdit_AlertWinHideTime->setEnabled(enabled);
  CheckBox_AppeaseWithAlertWindow->setEnabled(enabled);
}

void TForm_Setting::UpdateFootprintLogControls() {
  const bool enabled = CheckBox_EnableFootprintLog->isChecked();
  // The footprint alert and list checks, their label and the log cycle are usable only while
  // footprint logging is on.
  for (QWidget* control : std::initializer_list<QWidget*>{NumberEdit_FootprintCycle, Label_FootprintCycle,
                                                          Label_NewFootprint, CheckBox_AlertFootprint,
                                                          CheckBox_ListFootprint, Label_FootprintCheck}) {
    control->setEnabled(enabled);
  }
}

void TForm_Setting::UpdateMessageControls() {
  // Follows the message alert check, so messenger notification is offered only with message alerts
  // on.
  CheckBox_NotifyNewMesByMessenger->setEnabled(CheckBox_AlertMessage->isChecked());
}
