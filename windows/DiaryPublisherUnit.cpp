/*
 * Builds and runs the diary editor window: a title line, a body editor, and buttons to post, save
 * a draft or close. In plain mode the body holds text only. Switching premium on shows the style
 * panels and a right-click style menu, whose commands merge character formats into the body.
 * Cursor moves, selection changes, panel releases and menu commands redraw the panels and menu
 * checks from SelectionOf. Posting encodes title and body twice: EUC-JP to hand to the main form,
 * Shift-JIS for the local backup. Drafts go to DiaryDraftTable under draftId, which the window
 * keeps after its first save, and closing passes through discardQuestion_.
 */
#include "windows/DiaryPublisherUnit.h"

#include "components/WorkArea.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"
#include "service/tables/Database.h"
#include "service/tables/DiaryDraftTable.h"
#include "service/text/DateTime.h"
#include "sqlite3plus/SqliteExceptions.h"
#include "state/OptionContainerUnit.h"
#include "state/ProgramFolder.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/Colors.h"
#include "windows/DiaryBackup.h"
#include "windows/DiaryMarkup.h"
#include "windows/FormFont.h"
#include "windows/InfoDiaryPage.h"
#include "windows/InfoUnit.h"
#include "windows/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

using windows::kTextStylePlain;
using windows::kTextStylePremium;
using windows::RunStyle;

// Captions and messages for the platform message boxes, the premium question and the photo slots'
// tooltip.
constexpr const char* kConfirmTitle = "確認";
constexpr const char* kPremiumOffQuestion = "premiumを解除するとスタイル情報が削除されます。よろしいですか？";
constexpr const char* kNoIdTitle = "Jubo Alert - ID取得中";
constexpr const char* kNoIdText = "IDの取得が完了していません。\nもうしばらくしてから投稿して下さい。";
constexpr const char* kUnsendableTitle = "Jubo Alert - 日記アップロードエラー";
constexpr const char* kUnsendableText =
    "送信できない文字が含まれているため投稿できません。\nタイトルと本文を確認してください。";
constexpr const char* kBackupErrorTitle = "日記バックアップエラー";
constexpr const char* kDraftErrorTitle = "下書きエラー";
constexpr const char* kDraftNotStored = "下書きを保存できませんでした。";
constexpr const char* kPhotoHint = "写真を添付する";

// Point sizes the size panels and menu items set. 8 and 18 are also the sizes WrapRunInMarkup
// turns into the small and large spans; 10 gives no span.
constexpr int kLargePoints = 18;
constexpr int kMiddlePoints = 10;
constexpr int kSmallPoints = 8;

// The attributes that are the same over the whole selection (or of the insertion point).
struct SelectionAttributes {
  // Each field is empty when the selected fragments disagree on it. UpdateStylePanel then shows 10
  // points, black, and every flag off.
  std::optional<int> points;
  std::optional<std::uint32_t> colour;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<bool> strikeOut;
};

// The first fragment sets the attribute; a later one that differs clears it for good.
template <class T>
void Merge(std::optional<T>& common, bool first, const T& value) {
  // Only the first call assigns, so a reset field never comes back. Bold, not bold, bold ends
  // empty.
  if (first) {
    common = value;
  } else if (common && *common != value) {
    common.reset();
  }
}

SelectionAttributes SelectionOf(const QTextCursor& cursor) {
  SelectionAttributes attributes;
  // Without a selection every attribute is known: it is the format that typed text would take at
  // the cursor.
  if (!cursor.hasSelection()) {
    const RunStyle style = windows::StyleOfFormat(cursor.charFormat());
    attributes = {style.points, style.colour, style.bold, style.italic, style.underline, style.strikeOut};
    return attributes;
  }
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  bool first = true;
  const QTextDocument* document = cursor.document();
  // Walks blocks from the one holding the start up to the last one that begins before the end.
  for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
       block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // The selection is the half-open range [start, end). A selection 5..9 skips a fragment at
      // 0..5 but takes one at 3..7.
      if (!fragment.isValid() || fragment.position() + fragment.length() <= start || fragment.position() >= end) {
        continue;
      }
      const RunStyle style = windows::StyleOfFormat(fragment.charFormat());
      Merge(attributes.points, first, style.points);
      Merge(attributes.colour, first, style.colour);
      Merge(attributes.bold, first, style.bold);
      Merge(attributes.italic, first, style.italic);
      Merge(attributes.underline, first, style.underline);
      Merge(attributes.strikeOut, first, style.strikeOut);
      first = false;
    }
  }
  // A selection holding only a block boundary reaches no fragment, so every attribute is left
  // empty.
  return attributes;
}

// Decodes a premium draft's HTML as UTF-8, the encoding Utf8Bytes writes.
QString FromBytes(const std::vector<char>& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A plain draft body: UTF-8, or Shift-JIS for a body that is not UTF-8.
QString PlainDraftText(const std::vector<char>& bytes) {
  // The decoder records invalid sequences, so hasError tells that a body is stored in another
  // encoding.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  std::wstring wide;
  // If Shift-JIS cannot decode the body either, the UTF-8 result with its replacement characters
  // is returned.
  if (platform::DecodeCodePage(platform::kCodePageShiftJis, std::string_view(bytes.data(), bytes.size()), wide)) {
    return QString::fromStdWString(wide);
  }
  return text;
}

std::vector<char> Utf8Bytes(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::vector<char>(bytes.begin(), bytes.end());
}

// A black square with a white inside, as an empty picture slot shows.
QPixmap EmptySlot() {
  // 32x32 to match the slots' geometry. The white rectangle covers pixels 2 to 29, leaving a
  // two-pixel black border on each side.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::black);
  QPainter painter(&pixmap);
  painter.fillRect(QRect(QPoint(2, 2), QPoint(29, 29)), Qt::white);
  return pixmap;
}

bool IsPictureFile(const QString& path) {
  // The suffix is compared lower-cased, so "PHOTO.JPG" counts. The path must also name an existing
  // regular file, not a folder.
  const QString suffix = QFileInfo(path).suffix().toLower();
  return (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg") || suffix == QStringLiteral("jpe") ||
          suffix == QStringLiteral("bmp")) &&
         QFileInfo(path).isFile();
}

// Restores the cursor and the body's drawing, however posting ends.
class PostingLook {
 public:
  // Wait cursor and frozen body drawing last for the object's lifetime. Because the destructor
  // undoes both, the early return in Button_PostClick on unsendable text also restores them.
  explicit PostingLook(QWidget* body) : body_(body) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    body_->setUpdatesEnabled(false);
  }
  PostingLook(const PostingLook&) = delete;
  PostingLook& operator=(const PostingLook&) = delete;
  ~PostingLook() {
    body_->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
  }

 private:
  QWidget* body_;
};

}  // namespace

// --- Style panels and the body editor -------------------------------------------------------

TStylePanel::TStylePanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  // A white label 23x22 pixels in size. SetPressed(false) starts it raised.
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setFixedSize(23, 22);
  SetPressed(false);
}

void TStylePanel::SetPressed(bool pressed) {
  pressed_ = pressed;
  // Sunken with a 2-pixel line when pressed, raised with 1 otherwise; pressed_ keeps the state.
  setFrameStyle(QFrame::Panel | (pressed ? QFrame::Sunken : QFrame::Raised));
  setLineWidth(pressed ? 2 : 1);
}

void TStylePanel::mousePressEvent(QMouseEvent* event) {
  // Only the left button counts. The press can show the panel sunk at once, before it is known
  // whether a click follows.
  if (event->button() == Qt::LeftButton && OnMouseDown) platform::RunHandler([this] { OnMouseDown(); });
}

void TStylePanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // OnClick fires only when the release lands inside the panel, so dragging off cancels the click.
  // OnMouseUp fires either way, letting the owner redraw the panel's true state.
  if (rect().contains(event->position().toPoint()) && OnClick) platform::RunHandler([this] { OnClick(); });
  if (OnMouseUp) platform::RunHandler([this] { OnMouseUp(); });
}

TDiaryBodyEdit::TDiaryBodyEdit(QWidget* parent) : QTextEdit(parent) {
  // Rich text from outside is refused, here and in insertFromMimeData below, so formats come only
  // from the window's style commands.
  setAcceptRichText(false);
  setTabChangesFocus(true);  // Tab goes on to the next field, as in the others
}

bool TDiaryBodyEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void TDiaryBodyEdit::insertFromMimeData(const QMimeData* source) {
  // Inserted through the cursor, so a paste takes the character format in effect at that point.
  if (source->hasText()) textCursor().insertText(source->text());
}

void TDiaryBodyEdit::keyPressEvent(QKeyEvent* event) {
  // An OnKeyDown that returns true consumes the key, and QTextEdit never sees it; Ctrl+V is taken
  // this way.
  if (OnKeyDown) {
    bool handled = false;
    platform::RunHandler([&] { handled = OnKeyDown(event); });
    if (handled) return;
  }
  QTextEdit::keyPressEvent(event);
}

void TDiaryBodyEdit::keyReleaseEvent(QKeyEvent* event) {
  // The editor handles the release first, so OnKeyUp sees the text and cursor after it.
  QTextEdit::keyReleaseEvent(event);
  if (OnKeyUp) platform::RunHandler([&] { OnKeyUp(event); });
}

void TDiaryBodyEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The editor's own menu is never shown. Without OnContextPopup a right click does nothing, and
  // the window's handler opens its style menu only in premium mode.
  if (OnContextPopup) platform::RunHandler([&] { OnContextPopup(event); });
}

// --- The window -----------------------------------------------------------------------------

TForm_DiaryPublisher::TForm_DiaryPublisher(windows::IMainFormServices& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Window), mainForm_(mainForm) {
  // An accepted close destroys the window, and the destructor then unregisters it from the main
  // form.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Diary Publisher"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(windows::ProportionalGothic(12));
  // Fixed size. The title, check box, slots and buttons are placed by pixel inside it, the panels
  // by layouts.
  setFixedSize(520, 571);
  new components::WorkAreaGuard(*this);  // opens inside the work area, whole

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel_Main = new QFrame(this);
  outer->addWidget(Panel_Main);
  auto* main = new QVBoxLayout(Panel_Main);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  Panel_Diary = new QFrame(Panel_Main);
  main->addWidget(Panel_Diary);
  auto* diary = new QVBoxLayout(Panel_Diary);
  diary->setContentsMargins(0, 0, 0, 0);
  diary->setSpacing(0);

  // Title, premium switch and the style panels.
  Panel_DiaryMenu = new QFrame(Panel_Diary);
  auto* menu = new QVBoxLayout(Panel_DiaryMenu);
  menu->setContentsMargins(0, 0, 0, 0);
  menu->setSpacing(0);
  Panel_Menu = new QFrame(Panel_DiaryMenu);
  Panel_Menu->setFixedHeight(32);
  DiaryTitle_Edit = new QLineEdit(Panel_Menu);
  DiaryTitle_Edit->setGeometry(8, 6, 429, 20);
  DiaryTitle_Edit->setMaxLength(40);
  CheckBox_juboPremium = new QCheckBox(QStringLiteral("premium"), Panel_Menu);
  // Whole inside the window where the desktop's font makes its caption wider.
  CheckBox_juboPremium->adjustSize();
  // Example: a caption 80 pixels wide in the 520-wide window gives x = min(446, 440) = 440, so its
  // right edge stays at 520.
  CheckBox_juboPremium->move(std::min(446, width() - CheckBox_juboPremium->width()), 9);
  menu->addWidget(Panel_Menu);
  Panel_StyleMenu = new QFrame(Panel_DiaryMenu);
  Panel_StyleMenu->setFixedHeight(25);
  // Panels share y = 1 in the 25-pixel style menu. Within a group x steps by 24, with wider gaps
  // before the bold group and the colour panel.
  auto makePanel = [this](const char* caption, int x) {
    auto* panel = new TStylePanel(QString::fromUtf8(caption), Panel_StyleMenu);
    panel->move(x, 1);
    return panel;
  };
  Panel_StyleLarge = makePanel("大", 24);
  Panel_StyleMid = makePanel("中", 48);
  Panel_StyleSmall = makePanel("小", 72);
  Panel_StyleBold = makePanel("Ｂ", 120);
  Panel_StyleItalic = makePanel("Ｉ", 144);
  Panel_StyleUnderline = makePanel("Ｕ", 168);
  Panel_StyleStrikeOut = makePanel("Ｓ", 192);
  Panel_CustomColor = makePanel("A", 248);
  // Hidden until premium is switched on in CheckBox_juboPremiumClick.
  Panel_StyleMenu->setVisible(false);
  menu->addWidget(Panel_StyleMenu);
  diary->addWidget(Panel_DiaryMenu);

  Panel_DiaryBody = new QFrame(Panel_Diary);
  auto* bodyLayout = new QVBoxLayout(Panel_DiaryBody);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  DiaryBody_Edit = new TDiaryBodyEdit(Panel_DiaryBody);
  DiaryBody_Edit->setFont(windows::ProportionalGothic(13));
  bodyLayout->addWidget(DiaryBody_Edit);
  // Stretch factor 1 gives the body every pixel the fixed-height menu and button panels leave.
  diary->addWidget(Panel_DiaryBody, 1);

  Panel_Buttons = new QFrame(Panel_Main);
  Panel_Buttons->setFixedHeight(41);
  Image_Photo1 = new QLabel(Panel_Buttons);
  Image_Photo2 = new QLabel(Panel_Buttons);
  Image_Photo3 = new QLabel(Panel_Buttons);
  int slotX = 8;
  // Three 32x32 slots at x = 8, 48 and 88.
  for (QLabel* slot : {Image_Photo1, Image_Photo2, Image_Photo3}) {
    slot->setGeometry(slotX, 4, 32, 32);
    slot->setToolTip(QString::fromUtf8(kPhotoHint));
    // A right click emits customContextMenuRequested, which is wired below to the photo menu.
    slot->setContextMenuPolicy(Qt::CustomContextMenu);
    slot->setVisible(false);  // the program attaches no pictures
    slotX += 40;
  }
  Button_Post = new QPushButton(QStringLiteral("投稿"), Panel_Buttons);
  Button_Post->setGeometry(260, 8, 75, 25);
  Button_Save = new QPushButton(QStringLiteral("下書き保存"), Panel_Buttons);
  Button_Save->setGeometry(348, 8, 75, 25);
  Button_Close = new QPushButton(QStringLiteral("閉じる"), Panel_Buttons);
  Button_Close->setGeometry(436, 8, 75, 25);
  main->addWidget(Panel_Buttons);

  // The body's style menu.
  PopupMenu_BodyStyle = new QMenu(this);
  // Each item is checkable so UpdateStylePanel can mark the style in effect. Its handler runs
  // through platform::RunHandler.
  auto addItem = [this](const char* caption, void (TForm_DiaryPublisher::*handler)()) {
    QAction* action = PopupMenu_BodyStyle->addAction(QString::fromUtf8(caption));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, handler] { platform::RunHandler([this, handler] {
              (this->*handler)();
            }); });
    return action;
  };
  N_LargeFont = addItem("大文字", &TForm_DiaryPublisher::N_LargeFontClick);
  N_MidiumFont = addItem("中文字", &TForm_DiaryPublisher::N_MidiumFontClick);
  N_SmallFont = addItem("小文字", &TForm_DiaryPublisher::N_SmallFontClick);
  PopupMenu_BodyStyle->addSeparator();
  N_Bold = addItem("太字", &TForm_DiaryPublisher::N_BoldClick);
  N_Italic = addItem("斜体", &TForm_DiaryPublisher::N_ItalicClick);
  N_Underline = addItem("下線", &TForm_DiaryPublisher::N_UnderlineClick);
  N_StrikeOut = addItem("取り消し線", &TForm_DiaryPublisher::N_StrikeOutClick);
  PopupMenu_BodyStyle->addSeparator();
  N_ColorRed = addItem("赤色文字", &TForm_DiaryPublisher::N_ColorRedClick);
  N_ColorYellow = addItem("黄色文字", &TForm_DiaryPublisher::N_ColorYellowClick);
  N_ColorBlue = addItem("青色文字", &TForm_DiaryPublisher::N_ColorBlueClick);
  N_ColorGreen = addItem("緑色文字", &TForm_DiaryPublisher::N_ColorGreenClick);
  N_ColorPink = addItem("桃色文字", &TForm_DiaryPublisher::N_ColorPinkClick);
  N_ColorBlack = addItem("黒色文字", &TForm_DiaryPublisher::N_ColorBlackClick);
  N_BlockQuote = PopupMenu_BodyStyle->addAction(QStringLiteral("引用"));
  N_Link = PopupMenu_BodyStyle->addAction(QStringLiteral("リンク"));
  N_BlockQuote->setVisible(false);
  N_Link->setVisible(false);

  SaveDraftAction = new QAction(QStringLiteral("下書き保存"), this);
  SaveDraftAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  CloseAction = new QAction(QStringLiteral("閉じる"), this);
  CloseAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  // Added to the window with WindowShortcut context, so Ctrl+S and Ctrl+W work whichever child has
  // focus.
  for (QAction* action : {SaveDraftAction, CloseAction}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  // One dialog for the window, reused by each pick of the custom colour.
  ColorDialog = new QColorDialog(this);
  ColorDialog->setOption(QColorDialog::DontUseNativeDialog);

  PopupMenu_SelPhoto = new QMenu(this);
  PM_SelectFile = PopupMenu_SelPhoto->addAction(QStringLiteral("ファイルを選択(&B)"));
  PM_ClipboardPath = PopupMenu_SelPhoto->addAction(QStringLiteral("クリップボードのファイルパスから画像を取得(&C)"));
  PM_ClipboardGraphic = PopupMenu_SelPhoto->addAction(QStringLiteral("クリップボードから画像を貼り付け(&G)"));
  PM_DeletePhoto = PopupMenu_SelPhoto->addAction(QStringLiteral("この画像を削除(&D)"));

  // Wiring.
  auto run = [this](void (TForm_DiaryPublisher::*handler)()) {
    return [this, handler] { platform::RunHandler([this, handler] { (this->*handler)(); }); };
  };
  connect(CheckBox_juboPremium, &QCheckBox::clicked, this, run(&TForm_DiaryPublisher::CheckBox_juboPremiumClick));
  connect(Button_Post, &QPushButton::clicked, this, run(&TForm_DiaryPublisher::Button_PostClick));
  connect(Button_Save, &QPushButton::clicked, this, run(&TForm_DiaryPublisher::Button_SaveClick));
  connect(Button_Close, &QPushButton::clicked, this, run(&TForm_DiaryPublisher::Button_CloseClick));
  connect(SaveDraftAction, &QAction::triggered, this, run(&TForm_DiaryPublisher::SaveDraftActionExecute));
  connect(CloseAction, &QAction::triggered, this, run(&TForm_DiaryPublisher::CloseActionExecute));
  connect(PM_ClipboardGraphic, &QAction::triggered, this, run(&TForm_DiaryPublisher::PM_ClipboardGraphicClick));
  // The file item opens the picker through Image_Photo1Click, which sets the first slot's picture.
  connect(PM_SelectFile, &QAction::triggered, this, run(&TForm_DiaryPublisher::Image_Photo1Click));
  // cursorPositionChanged covers moving without selecting, and selectionChanged covers extending a
  // selection; both redraw the panels.
  connect(DiaryBody_Edit, &QTextEdit::cursorPositionChanged, this,
          run(&TForm_DiaryPublisher::DiaryBody_EditSelectionChange));
  connect(DiaryBody_Edit, &QTextEdit::selectionChanged, this,
          run(&TForm_DiaryPublisher::DiaryBody_EditSelectionChange));
  for (QLabel* slot : {Image_Photo1, Image_Photo2, Image_Photo3}) {
    const int index = slot == Image_Photo1 ? 0 : slot == Image_Photo2 ? 1 : 2;
    connect(slot, &QWidget::customContextMenuRequested, this, [this, slot, index](const QPoint& position) {
      // The request position is in the slot's coordinates and is mapped to the screen for the
      // popup.
      platform::RunHandler([&] { Image_PhotoContextPopup(index, slot->mapToGlobal(position)); });
    });
  }
  DiaryBody_Edit->OnKeyDown = [this](QKeyEvent* event) { return DiaryBody_EditKeyDown(event); };
  DiaryBody_Edit->OnKeyUp = [this](QKeyEvent* event) { DiaryBody_EditKeyUp(event); };
  DiaryBody_Edit->OnContextPopup = [this](QContextMenuEvent* event) { DiaryBody_EditContextPopup(event); };

  const std::pair<TStylePanel*, void (TForm_DiaryPublisher::*)()> panels[] = {
      {Panel_StyleLarge, &TForm_DiaryPublisher::Panel_StyleLargeClick},
      {Panel_StyleMid, &TForm_DiaryPublisher::Panel_StyleMidClick},
      {Panel_StyleSmall, &TForm_DiaryPublisher::Panel_StyleSmallClick},
      {Panel_StyleBold, &TForm_DiaryPublisher::Panel_StyleBoldClick},
      {Panel_StyleItalic, &TForm_DiaryPublisher::Panel_StyleItalicClick},
      {Panel_StyleUnderline, &TForm_DiaryPublisher::Panel_StyleUnderlineClick},
      {Panel_StyleStrikeOut, &TForm_DiaryPublisher::Panel_StyleStrikeOutClick},
  };
  // A click applies the panel's style. The press shows the panel sunk, and the release redraws
  // every panel from the text, so a panel stays pressed only when its style now holds.
  for (const auto& [panel, handler] : panels) {
    TStylePanel* target = panel;
    const auto click = handler;
    panel->OnClick = [this, click] { (this->*click)(); };
    panel->OnMouseDown = [this, target] { Panel_ButtonMouseDown(target); };
    panel->OnMouseUp = [this] { Panel_ButtonMouseUp(); };
  }
  // The click runs before OnMouseUp in mouseReleaseEvent, so the colour panel stays sunk while the
  // modal dialog is open. Its release only raises the panel again.
  Panel_CustomColor->OnClick = [this] { Panel_CustomColorClick(); };
  Panel_CustomColor->OnMouseDown = [this] { Panel_ButtonMouseDown(Panel_CustomColor); };
  Panel_CustomColor->OnMouseUp = [this] { Panel_CustomColorMouseUp(); };

  // The freshly built window starts unmodified, so Modified() reports only later edits and loads.
  DiaryBody_Edit->document()->setModified(false);

  // Typing starts in the title, and Tab goes on from it to the body.
  QWidget::setTabOrder(DiaryTitle_Edit, DiaryBody_Edit);
  DiaryTitle_Edit->setFocus();
}

// Also reached after closeEvent has unregistered the window, so the main form gets this call on
// every path to destruction.
TForm_DiaryPublisher::~TForm_DiaryPublisher() { mainForm_.UnregisterChildForm(this); }

// --- Styles ---------------------------------------------------------------------------------

void TForm_DiaryPublisher::SetPremium() {
  // setChecked emits no clicked signal, so the click handler is called directly to show the style
  // menu.
  CheckBox_juboPremium->setChecked(true);
  CheckBox_juboPremiumClick();
}

bool TForm_DiaryPublisher::Premium() const { return CheckBox_juboPremium->isChecked(); }

// Markup of the styled body; returns false with empty markup when the document is empty.
bool TForm_DiaryPublisher::BuildMarkup(std::wstring& markup) const {
  return windows::BuildMarkup(*DiaryBody_Edit->document(), markup);
}

void TForm_DiaryPublisher::UpdateStylePanel() {
  const SelectionAttributes attributes = SelectionOf(DiaryBody_Edit->textCursor());
  // Middle is pressed for any size other than 8 and 18. That covers 10, a mixed selection (empty,
  // taken as 10) and 0 for the editor's own size.
  const int points = attributes.points.value_or(kMiddlePoints);
  Panel_StyleLarge->SetPressed(points == kLargePoints);
  Panel_StyleSmall->SetPressed(points == kSmallPoints);
  Panel_StyleMid->SetPressed(points != kLargePoints && points != kSmallPoints);
  N_LargeFont->setChecked(points == kLargePoints);
  N_SmallFont->setChecked(points == kSmallPoints);
  N_MidiumFont->setChecked(points != kLargePoints && points != kSmallPoints);

  // Menu colours as 0x00BBGGRR; for example, 0x0000FF is red 255. An item is checked only when the
  // whole selection has exactly that value. Black's item is therefore also checked for the
  // automatic colour, which StyleOfFormat reports as 0.
  const std::pair<QAction*, std::uint32_t> colours[] = {
      {N_ColorRed, 0x0000FF},   {N_ColorYellow, 0x00FFFF}, {N_ColorBlue, 0xFF0000},
      {N_ColorGreen, 0x00FF00}, {N_ColorPink, 0xFF00FF},   {N_ColorBlack, 0x000000},
  };
  // A mixed colour shows the custom panel black and becomes the dialog's starting colour.
  customColour_ = attributes.colour ? BgrColor(*attributes.colour) : QColor(Qt::black);
  QPalette panelColours = Panel_CustomColor->palette();
  panelColours.setColor(QPalette::WindowText, customColour_);
  Panel_CustomColor->setPalette(panelColours);
  for (const auto& [item, value] : colours) item->setChecked(attributes.colour && *attributes.colour == value);

  // A mixed attribute shows as off.
  const bool bold = attributes.bold.value_or(false);
  const bool italic = attributes.italic.value_or(false);
  const bool underline = attributes.underline.value_or(false);
  const bool strikeOut = attributes.strikeOut.value_or(false);
  Panel_StyleBold->SetPressed(bold);
  Panel_StyleItalic->SetPressed(italic);
  Panel_StyleUnderline->SetPressed(underline);
  Panel_StyleStrikeOut->SetPressed(strikeOut);
  N_Bold->setChecked(bold);
  N_Italic->setChecked(italic);
  N_Underline->setChecked(underline);
  N_StrikeOut->setChecked(strikeOut);
}

void TForm_DiaryPublisher::ApplySize(int points) {
  // Only the size is merged, onto the selection or into the cursor's format. The other attributes
  // stay as they are.
  QTextCharFormat format;
  format.setFontPointSize(points);
  DiaryBody_Edit->mergeCurrentCharFormat(format);
}

void TForm_DiaryPublisher::ApplyColour(const QColor& colour) {
  QTextCharFormat format;
  format.setForeground(colour);
  DiaryBody_Edit->mergeCurrentCharFormat(format);
}

void TForm_DiaryPublisher::ApplyToggle(Toggle toggle) {
  // The style turns on unless the whole selection already has it. A selection that is part bold
  // and part plain (bold empty) becomes all bold.
  const SelectionAttributes attributes = SelectionOf(DiaryBody_Edit->textCursor());
  QTextCharFormat format;
  switch (toggle) {
    // Bold is a weight: Normal clears it and Bold sets it, matching StyleOfFormat's test of weight
    // at least Bold.
    case Toggle::Bold: format.setFontWeight(attributes.bold.value_or(false) ? QFont::Normal : QFont::Bold); break;
    case Toggle::Italic: format.setFontItalic(!attributes.italic.value_or(false)); break;
    case Toggle::Underline: format.setFontUnderline(!attributes.underline.value_or(false)); break;
    case Toggle::StrikeOut: format.setFontStrikeOut(!attributes.strikeOut.value_or(false)); break;
  }
  DiaryBody_Edit->mergeCurrentCharFormat(format);
}

// Menu commands apply through the panel handlers, then redraw at once. A panel click gets its
// redraw from the mouse release instead.
void TForm_DiaryPublisher::N_LargeFontClick() {
  Panel_StyleLargeClick();
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_MidiumFontClick() {
  Panel_StyleMidClick();
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_SmallFontClick() {
  Panel_StyleSmallClick();
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_BoldClick() {
  Panel_StyleBoldClick();
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_ItalicClick() {
  Panel_StyleItalicClick();
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_UnderlineClick() {
  Panel_StyleUnderlineClick();
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_StrikeOutClick() {
  Panel_StyleStrikeOutClick();
  UpdateStylePanel();
}
// Uses the same 0x00BBGGRR values that UpdateStylePanel checks against, so choosing red checks the
// red item afterwards.
void TForm_DiaryPublisher::N_ColorRedClick() {
  ApplyColour(BgrColor(0x0000FF));
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_ColorYellowClick() {
  ApplyColour(BgrColor(0x00FFFF));
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_ColorBlueClick() {
  ApplyColour(BgrColor(0xFF0000));
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_ColorGreenClick() {
  ApplyColour(BgrColor(0x00FF00));
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_ColorPinkClick() {
  ApplyColour(BgrColor(0xFF00FF));
  UpdateStylePanel();
}
void TForm_DiaryPublisher::N_ColorBlackClick() {
  // Black is set as an explicit foreground, which StyleOfFormat still reads as 0, so it gives no
  // colour span in the markup.
  ApplyColour(BgrColor(0));
  UpdateStylePanel();
}

void TForm_DiaryPublisher::Panel_StyleLargeClick() { ApplySize(kLargePoints); }
void TForm_DiaryPublisher::Panel_StyleMidClick() { ApplySize(kMiddlePoints); }
void TForm_DiaryPublisher::Panel_StyleSmallClick() { ApplySize(kSmallPoints); }
void TForm_DiaryPublisher::Panel_StyleBoldClick() { ApplyToggle(Toggle::Bold); }
void TForm_DiaryPublisher::Panel_StyleItalicClick() { ApplyToggle(Toggle::Italic); }
void TForm_DiaryPublisher::Panel_StyleUnderlineClick() { ApplyToggle(Toggle::Underline); }
void TForm_DiaryPublisher::Panel_StyleStrikeOutClick() { ApplyToggle(Toggle::StrikeOut); }

// Sunk while the button is down. Panel_ButtonMouseUp restores the true state from the text.
void TForm_DiaryPublisher::Panel_ButtonMouseDown(TStylePanel* panel) { panel->SetPressed(true); }

void TForm_DiaryPublisher::Panel_ButtonMouseUp() { UpdateStylePanel(); }

void TForm_DiaryPublisher::Panel_CustomColorMouseUp() { Panel_CustomColor->SetPressed(false); }

// exec is modal, so the colour is applied after the dialog closes. The dialog's colour is kept
// only on acceptance; otherwise the colour last shown on the panel is applied.
void TForm_DiaryPublisher::Panel_CustomColorClick() {
  ColorDialog->setCurrentColor(customColour_);
  ColorDialog->move(QCursor::pos());
  if (ColorDialog->exec() == QDialog::Accepted) {
    customColour_ = ColorDialog->currentColor();
    QPalette panelColours = Panel_CustomColor->palette();
    panelColours.setColor(QPalette::WindowText, customColour_);
    Panel_CustomColor->setPalette(panelColours);
  }
  ApplyColour(customColour_);
}

void TForm_DiaryPublisher::CheckBox_juboPremiumClick() {
  // Switching on shows the style menu at once. Switching off changes nothing until the user
  // answers.
  if (CheckBox_juboPremium->isChecked()) {
    Panel_StyleMenu->setVisible(true);
    return;
  }
  // The answer comes later; until then the question keeps this window from input.
  const QPointer<TForm_DiaryPublisher> self(this);
  platform::Ask(
      kPremiumOffQuestion, kConfirmTitle,
      [self](platform::MessageBoxResult answer) {
        // Only Yes drops the styles; any other answer checks the box again.
        if (self) self->LeavePremium(answer == platform::MessageBoxResult::Yes);
      },
      this);
}

void TForm_DiaryPublisher::LeavePremium(bool dropStyles) {
  if (CheckBox_juboPremium->isChecked()) return;  // switched on again meanwhile
  if (!dropStyles) {
    CheckBox_juboPremium->setChecked(true);
    return;
  }
  // Styles are dropped by taking the plain text, clearing the document and the typing format, then
  // putting the text back. No fragment then keeps a size, colour or flag.
  const QString text = DiaryBody_Edit->toPlainText();
  DiaryBody_Edit->clear();
  DiaryBody_Edit->setCurrentCharFormat(QTextCharFormat());
  DiaryBody_Edit->setPlainText(text);
  // Marked modified so the body counts as changed: its styled version is gone.
  DiaryBody_Edit->document()->setModified(true);
  Panel_StyleMenu->setVisible(false);
  UpdateStylePanel();
}

void TForm_DiaryPublisher::DiaryBody_EditSelectionChange() { UpdateStylePanel(); }

void TForm_DiaryPublisher::DiaryBody_EditContextPopup(QContextMenuEvent* event) {
  if (!Premium()) return;  // plain mode: no menu
  PopupMenu_BodyStyle->popup(event->globalPos());
}

bool TForm_DiaryPublisher::DiaryBody_EditKeyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Ctrl+V without Shift or Alt inserts the clipboard's plain text at the cursor in both modes and
  // consumes the key. In a read-only body the key falls through to the editor.
  if (event->key() == Qt::Key_V && (modifiers & Qt::ControlModifier) &&
      !(modifiers & (Qt::ShiftModifier | Qt::AltModifier)) && !DiaryBody_Edit->isReadOnly()) {
    // Stays true until the next key release in the body.
    pasting = true;
    DiaryBody_Edit->textCursor().insertText(QApplication::clipboard()->text());
    DiaryBody_Edit->ensureCursorVisible();
    return true;
  }
  return false;
}

void TForm_DiaryPublisher::DiaryBody_EditKeyUp(QKeyEvent* event) {
  pasting = false;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Alt+Enter in premium mode brings the window forward and opens the style menu at the body's
  // top-left corner.
  if (enter && (event->modifiers() & Qt::AltModifier) && Premium()) {
    activateWindow();
    raise();
    PopupMenu_BodyStyle->popup(DiaryBody_Edit->mapToGlobal(QPoint(0, 0)));
  }
}

// --- Posting, backup, drafts ----------------------------------------------------------------

void TForm_DiaryPublisher::Button_PostClick() {
  // Posting needs the user id from the profile. Without the container, or with id 0, the user is
  // told to wait and nothing happens.
  if (!TempInfoContainer || TempInfoContainer->MyProfile.userId == 0) {
    platform::MessageBox(kNoIdText, kNoIdTitle);
    return;
  }
  // Read after the block, so PostingLook has restored cursor and drawing before the window closes.
  bool queued = false;
  {
    windows::DiaryEntry entry = Entry();  // shown again should the publishing fail
    const PostingLook look(DiaryBody_Edit);
    const std::wstring title = DiaryTitle_Edit->text().toStdWString();
    std::wstring body;
    if (Premium()) {
      BuildMarkup(body);  // an empty body gives empty markup
    } else {
      body = DiaryBody_Edit->toPlainText().toStdWString();
    }
    // EUC-JP is what is sent. Any character it cannot hold stops the post with a message, before
    // any backup is written.
    std::string titleEuc, bodyEuc;
    if (!platform::EncodeCodePage(platform::kCodePageEucJp, title, titleEuc) ||
        !platform::EncodeCodePage(platform::kCodePageEucJp, body, bodyEuc)) {
      platform::MessageBox(kUnsendableText, kUnsendableTitle);
      return;
    }
    // Shift-JIS is the backup's encoding. Failing it is only reported, and the post goes on.
    std::string titleSjis, bodySjis;
    if (platform::EncodeCodePage(platform::kCodePageShiftJis, title, titleSjis) &&
        platform::EncodeCodePage(platform::kCodePageShiftJis, body, bodySjis)) {
      // WriteBackup reports its own failure, so its result is not needed here.
      WriteBackup(titleSjis, bodySjis);
    } else {
      ReportBackupFailure();  // the backup's code page cannot hold the text
    }
    // The entry moves to the main form with the draft id, so a failed publish can reopen an editor
    // with this text.
    queued = mainForm_.StartDiaryPublish(titleEuc, bodyEuc, std::move(entry), draftId);
  }
  // Only a queued post closes the window, without the discard question. Otherwise the editor stays
  // open with its text.
  if (queued) CloseWithoutQuestion();
}

bool TForm_DiaryPublisher::WriteBackup(const std::string& title, const std::string& body) {
  // The backup is named by the local date of posting.
  const platform::LocalTime now = platform::Now();
  // An empty path from WriteDiaryBackup means no file was written.
  if (!windows::WriteDiaryBackup(BackupFolder(), now.year, now.month, now.day, title, body).empty()) return true;
  ReportBackupFailure();
  return false;
}

std::filesystem::path TForm_DiaryPublisher::BackupFolder() { return windows::DiaryBackupFolder(jubo::ProgramFolder()); }

void TForm_DiaryPublisher::ReportBackupFailure() {
  // Appending an empty element ends the folder path with a separator in the message.
  platform::MessageBox("日記を" + (BackupFolder() / "").string() + "へ書き込もうとしましたが失敗しました。",
                       kBackupErrorTitle);
}

bool TForm_DiaryPublisher::ValidateDraft() {
  std::string message;
  // Both missing fields are named together in one message.
  if (DiaryTitle_Edit->text().isEmpty()) message += "タイトル ";
  if (DiaryBody_Edit->toPlainText().isEmpty()) message += "本文 ";
  if (message.empty()) return true;
  message += "が入力されていません。";
  platform::MessageBox(message, kDraftErrorTitle);
  return false;
}

// Premium bodies are kept as the editor's HTML so LoadDraft can restore every style, plain ones as
// text, both UTF-8.
windows::DiaryEntry TForm_DiaryPublisher::Entry() const {
  const bool premium = Premium();
  return {DiaryTitle_Edit->text().toStdWString(),
          Utf8Bytes(premium ? DiaryBody_Edit->toHtml() : DiaryBody_Edit->toPlainText()),
          premium ? kTextStylePremium : kTextStylePlain};
}

// Returns the id the draft is stored under, or -1 when Update fails or the database throws. Add's
// result is returned as it is.
int TForm_DiaryPublisher::SaveDraft() {
  const windows::DiaryEntry entry = Entry();
  const std::wstring& title = entry.title;
  const std::vector<char>& body = entry.body;
  jubo::DateTime now;
  // The draft's timestamp is the current local time.
  now.FromTDateTime(platform::Now());
  const auto style = static_cast<std::int8_t>(entry.textStyle);
  try {
    if (draftId != -1) {
      bool exists = true;
      {
        // Scoped to the check, so this connection is destroyed before Update or Add run.
        jubo::CDatabaseConnection connection;
        exists = jubo::DiaryDraftTable::Contains(connection, draftId);
      }
      // A draft deleted meanwhile is stored anew, under the id the window keeps from now on.
      if (exists) {
        // A failed update returns -1 without telling the main form.
        if (!jubo::DiaryDraftTable::Update(draftId, title, body, now, style)) return -1;
        // The draft now holds more than an entry still being published from it.
        mainForm_.KeepDraftOnPublish(draftId);
        return draftId;
      }
    }
    // Reached with no draft yet (draftId -1) or when the kept draft has vanished; the draft is
    // stored as a new row.
    return jubo::DiaryDraftTable::Add(title, body, now, style);
  } catch (const sqlite3plus::SqliteException&) {
    return -1;  // the database file cannot be opened
  }
}

void TForm_DiaryPublisher::LoadDraft(const std::wstring& title, const std::vector<char>& body, int textStyle) {
  // Premium bodies are HTML, and plain ones are decoded as UTF-8 with a Shift-JIS fallback. An
  // empty body or title leaves that field as it is.
  if (textStyle == kTextStylePremium) {
    // Called first so the style menu shows and the mode matches the HTML.
    SetPremium();
    if (!body.empty()) DiaryBody_Edit->setHtml(FromBytes(body));
  } else if (!body.empty()) {
    DiaryBody_Edit->setPlainText(PlainDraftText(body));
  }
  if (!title.empty()) DiaryTitle_Edit->setText(QString::fromStdWString(title));
  DiaryTitle_Edit->setModified(false);
  // Clearing the undo history means undo cannot take the editor back to empty. Clearing the
  // modified flags means Modified() counts only edits made after loading.
  DiaryBody_Edit->document()->clearUndoRedoStacks();
  DiaryBody_Edit->document()->setModified(false);
}

void TForm_DiaryPublisher::LoadUnpublished(const windows::DiaryEntry& entry) {
  LoadDraft(entry.title, entry.body, entry.textStyle);
  // Nowhere else now, perhaps not even in a backup: closing asks before it goes.
  DiaryTitle_Edit->setModified(true);
  DiaryBody_Edit->document()->setModified(true);
}

bool TForm_DiaryPublisher::Modified() const {
  // True when either the title or the body has changed since the last load or save.
  return DiaryTitle_Edit->isModified() || DiaryBody_Edit->document()->isModified();
}

bool TForm_DiaryPublisher::StoreDraft() {
  // On success the window keeps the id, so later saves update the same row.
  if (!ValidateDraft()) return false;
  const int id = SaveDraft();
  if (id == -1) {
    platform::MessageBox(kDraftNotStored, kDraftErrorTitle);
    return false;
  }
  draftId = id;
  return true;
}

void TForm_DiaryPublisher::Button_SaveClick() {
  // Saving by button closes the window, while the shortcut keeps it open and clears the modified
  // flags instead.
  if (!StoreDraft()) return;
  // Form_Info may be absent. When it is present, its draft list is refreshed to show the save.
  if (Form_Info) Form_Info->TabSheet_DiaryDraft->UpdateDiaryDraftGrid();
  CloseWithoutQuestion();
}

void TForm_DiaryPublisher::SaveDraftActionExecute() {
  if (!StoreDraft()) return;
  // Cleared so Modified() stays false until the next edit.
  DiaryTitle_Edit->setModified(false);
  DiaryBody_Edit->document()->setModified(false);
  if (Form_Info) Form_Info->TabSheet_DiaryDraft->UpdateDiaryDraftGrid();
}

void TForm_DiaryPublisher::Button_CloseClick() { close(); }

void TForm_DiaryPublisher::CloseActionExecute() { Button_CloseClick(); }

void TForm_DiaryPublisher::keyPressEvent(QKeyEvent* event) {
  // Escape, which no control here takes, closes the window as its close button does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    platform::RunHandler([this] { CloseActionExecute(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

// Used after a queued post or a stored draft, where the text has gone elsewhere.
void TForm_DiaryPublisher::CloseWithoutQuestion() { discardQuestion_.CloseWithoutQuestion(); }

void TForm_DiaryPublisher::closeEvent(QCloseEvent* event) {
  // discardQuestion_ decides whether the close proceeds. A refused close leaves the window and its
  // registration as they are.
  if (!discardQuestion_.MayClose()) {
    event->ignore();
    return;
  }
  mainForm_.UnregisterChildForm(this);
  event->accept();
}

void TForm_DiaryPublisher::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Placed clear of the alert popup on every show, not only the first.
  windows::PlaceClearOfPopup(*this, mainForm_.AlertPopupRoom(*this));
  // FormShow runs once, on the first show the program itself causes. A spontaneous show from the
  // window system does not count.
  if (!event->spontaneous() && !shown_) {
    shown_ = true;
    platform::RunHandler([this] { FormShow(); });
  }
}

void TForm_DiaryPublisher::FormShow() {
  // Without the option container the value 0 is used, which selects the program's palette.
  ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
  for (QLabel* slot : {Image_Photo1, Image_Photo2, Image_Photo3}) slot->setPixmap(EmptySlot());
}

void TForm_DiaryPublisher::ApplyColorScheme(int windowColor) {
  // WindowColor 1 gives every listed widget the system's button face. Any other value gives the
  // palette's light colour 0x94D1FF: red 255, green 209, blue 148.
  const QColor face = UsesSystemColors(windowColor) ? ButtonFaceColor() : BgrColor(kColorLight);
  for (QWidget* widget : std::initializer_list<QWidget*>{Panel_Main, Panel_Diary, Panel_Buttons, Panel_DiaryBody,
                                                         Panel_DiaryMenu, Panel_Menu, CheckBox_juboPremium,
                                                         Panel_StyleMenu}) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, face);
    widget->setPalette(colours);
    // Needed for the palette's Window colour to be painted; without it the frames show their
    // parent's background.
    widget->setAutoFillBackground(true);
  }
}

// --- Picture slots (not shown: the service takes no pictures from the program) -------------

void TForm_DiaryPublisher::Image_Photo1Click() {
  // A non-native dialog, filtered to the same suffixes IsPictureFile accepts.
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                    QStringLiteral("画像 (*.jpg *.jpeg *.jpe *.bmp)"), nullptr,
                                                    QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  const QImage image(path);
  // scaled(32, 32) ignores the aspect ratio. A file that fails to load leaves the slot as it is.
  if (!image.isNull()) Image_Photo1->setPixmap(QPixmap::fromImage(image.scaled(32, 32)));
}

void TForm_DiaryPublisher::Image_PhotoContextPopup(int slot, const QPoint& globalPosition) {
  // The slot index is stored before the menu opens.
  photoSlot_ = slot;
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  // Each item shows only when the clipboard holds what it needs: an image, or text naming an
  // existing picture file.
  PM_ClipboardGraphic->setVisible(clipboard && clipboard->hasImage());
  PM_ClipboardPath->setVisible(clipboard && clipboard->hasText() && IsPictureFile(clipboard->text()));
  PopupMenu_SelPhoto->popup(globalPosition);
}

void TForm_DiaryPublisher::PM_ClipboardGraphicClick() {
  const QImage image = QApplication::clipboard()->image();
  // The clipboard image goes into the first slot, scaled to 32x32; an empty clipboard image
  // changes nothing.
  if (!image.isNull()) Image_Photo1->setPixmap(QPixmap::fromImage(image.scaled(32, 32)));
}
