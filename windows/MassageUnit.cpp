/*
 * The message window, in one of three modes: a new message sent to friends chosen from a list, a
 * received message (sealed behind one "open" panel when the option says so), and a reply that
 * quotes it. ApplyMode runs on each mode change and sets which panels show and whether subject and
 * body can be edited. The send button's handlers check subject, body and EUC-JP encoding before
 * handing anything to the main form's services. The body editor passes key and mouse events back
 * to the window, which follows clicked links and pastes Ctrl+V itself. Closing is gated by
 * discardQuestion_.
 */
#include "windows/MassageUnit.h"

#include "components/WorkArea.h"
#include "platform/CodePage.h"
#include "platform/ExceptionDisplay.h"
#include "platform/UiServices.h"
#include "service/text/TextConversion.h"
#include "state/OptionContainerUnit.h"
#include "windows/Colors.h"
#include "windows/FormFont.h"
#include "windows/Panel.h"
#include "windows/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

#include <boost/regex.hpp>

#include <algorithm>

namespace {

// The title of every error box raised by the send checks.
constexpr const char* kSendErrorTitle = "送信エラー";

// The literals in this file are UTF-8; this turns them into QStrings.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

TPanel* PlainPanel(QWidget* parent, const QString& caption = {}) {
  auto* panel = new TPanel(parent, caption);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return panel;
}

// A row with no spacing and the same margin on every side; Row(Panel_Subject, 5) leaves 5 pixels
// around the subject field.
QHBoxLayout* Row(QWidget* parent, int margin = 0) {
  auto* layout = new QHBoxLayout(parent);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(0);
  return layout;
}

// A column with no margins and no spacing.
QVBoxLayout* Column(QWidget* parent) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// CR LF and lone CRs as the editor's line breaks.
QString EditorText(QString text) {
  // CR LF must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", two breaks
  // instead of one.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

// Read-only fields lose their frame, so the received subject reads like a label.
void SetEditable(QLineEdit* edit, bool editable) {
  edit->setReadOnly(!editable);
  edit->setFrame(editable);
}

}  // namespace

bool FindMessageUrl(const std::wstring& line, std::size_t& position, std::size_t& length) {
  // Compiled once and shared by every call.
  static const boost::wregex pattern(
      LR"re((https?://[-a-zA-Z0-9.]{2,}(:[0-9]+)?(/[-_.!~*a-zA-Z0-9;/?:@&=+$,%#]+)?))re");
  boost::wsmatch match;
  if (!boost::regex_search(line, match, pattern)) return false;
  // Iterator differences from the start of line give the offsets.
  position = static_cast<std::size_t>(match[0].first - line.begin());
  length = static_cast<std::size_t>(match[0].second - match[0].first);
  return true;
}

// ---- Body editor

TMessageBodyEdit::TMessageBodyEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setTabChangesFocus(true);  // Tab goes on to the next field, as in the others
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMessageBodyEdit::keyPressEvent(QKeyEvent* event) {
  // Read before the handler runs, so that a change the handler makes can be told apart from the
  // editor's earlier state.
  const bool wasReadOnly = isReadOnly();
  if (onKeyDown_) {
    const int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    platform::RunHandler([&] { onKeyDown_(key, shift); });
  }
  // The handler has pasted and made the editor read-only: its own paste must not follow.
  if (!wasReadOnly && isReadOnly()) {
    event->accept();
    return;
  }
  // Every other key, and a Ctrl+V the handler did not take, gets the editor's own handling.
  QTextEdit::keyPressEvent(event);
}

void TMessageBodyEdit::keyReleaseEvent(QKeyEvent* event) {
  // The base class runs first, so the handler sees the text after the key's effect.
  QTextEdit::keyReleaseEvent(event);
  if (onKeyUp_) {
    const int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    platform::RunHandler([&] { onKeyUp_(key, shift); });
  }
}

void TMessageBodyEdit::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  if (onMouseUp_) {
    const Qt::MouseButton button = event->button();
    platform::RunHandler([&] { onMouseUp_(button); });
  }
}

// Only text is accepted; pastes and drops of other content are refused.
bool TMessageBodyEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void TMessageBodyEdit::insertFromMimeData(const QMimeData* source) {
  // Inserted as plain text, so no formatting from the source comes along.
  if (source->hasText()) insertPlainText(source->text());
}

// ---- Window

TForm_Message::TForm_Message(windows::IMainFormServices& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Window), mainForm_(mainForm) {
  // The window is deleted when it closes; the destructor then unregisters it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Jubo Messenger"));
  setFont(windows::ProportionalGothic(12));
  resize(645, 437);
  new components::WorkAreaGuard(*this);  // opens inside the work area, whole

  Message_Splitter = new QSplitter(Qt::Horizontal, this);
  Column(this)->addWidget(Message_Splitter);

  Receiver_Panel = new TPanel(Message_Splitter);
  Receiver_ListBox = new QListWidget(Receiver_Panel);
  Receiver_ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sorted, the list is no longer in the friend list's order; SendNewMessage reads each id from
  // the item's data, so the order does not matter.
  Receiver_ListBox->setSortingEnabled(true);
  Panel_GetMyJubo = new TPanel(Receiver_Panel);
  Panel_GetMyJubo->setFixedHeight(12);
  Label_GetMyJubo = new TPanel(Panel_GetMyJubo, Text("マイジュ一覧を取得する"));
  Label_GetMyJubo->SetFontColor(Qt::blue);
  Label_GetMyJubo->SetKeyActivated(true);
  Row(Panel_GetMyJubo)->addWidget(Label_GetMyJubo);
  // At least as high as a line of the link's font (the Japanese font of the desktop may be taller).
  Panel_GetMyJubo->setFixedHeight(std::max(12, Label_GetMyJubo->sizeHint().height()));
  QVBoxLayout* receiverColumn = Column(Receiver_Panel);
  receiverColumn->addWidget(Receiver_ListBox, 1);
  receiverColumn->addWidget(Panel_GetMyJubo);
  Message_Splitter->addWidget(Receiver_Panel);

  Right_Panel = new TPanel(Message_Splitter);
  Message_Splitter->addWidget(Right_Panel);
  // The right side takes any extra width; 153 plus 492 makes the window's 645.
  Message_Splitter->setStretchFactor(1, 1);
  Message_Splitter->setSizes({153, 492});
  QVBoxLayout* rightColumn = Column(Right_Panel);

  Panel_MessageTop = new TPanel(Right_Panel);
  Panel_MessageTop->setFixedHeight(25);
  Panel_Sender = new TPanel(Panel_MessageTop);
  Label_SenderTitle = PlainPanel(Panel_Sender, Text("送信者 : "));
  Label_Sender = PlainPanel(Panel_Sender);
  QHBoxLayout* senderRow = Row(Panel_Sender, 2);
  senderRow->addWidget(Label_SenderTitle);
  senderRow->addWidget(Label_Sender, 1);
  Panel_Date = new TPanel(Panel_MessageTop);
  Panel_Date->setFixedWidth(207);
  Label_DateTitle = PlainPanel(Panel_Date, Text("日時 : "));
  Label_Date = PlainPanel(Panel_Date);
  QHBoxLayout* dateRow = Row(Panel_Date, 2);
  dateRow->addWidget(Label_DateTitle);
  dateRow->addWidget(Label_Date, 1);
  QHBoxLayout* topRow = Row(Panel_MessageTop);
  topRow->addWidget(Panel_Sender, 1);
  topRow->addWidget(Panel_Date);

  Message_Panel = new TPanel(Right_Panel);
  Panel_Subject = new TPanel(Message_Panel);
  Panel_Subject->setFixedHeight(33);
  Edit_Subject = new QLineEdit(Panel_Subject);
  Row(Panel_Subject, 5)->addWidget(Edit_Subject);
  MessageBody_Edit = new TMessageBodyEdit(Message_Panel);
  QVBoxLayout* messageColumn = Column(Message_Panel);
  messageColumn->addWidget(Panel_Subject);
  messageColumn->addWidget(MessageBody_Edit, 1);

  Button_Panel = new TPanel(Right_Panel);
  Button_Panel->setFixedHeight(36);
  Button_Send = new QPushButton(Text("送信"), Button_Panel);
  Button_Send->setFixedSize(97, 25);
  Button_Close = new QPushButton(Text("閉じる"), Button_Panel);
  Button_Close->setFixedSize(89, 25);
  QHBoxLayout* buttonRow = Row(Button_Panel, 5);
  buttonRow->addStretch(1);
  buttonRow->addWidget(Button_Send);
  buttonRow->addSpacing(8);
  buttonRow->addWidget(Button_Close);

  rightColumn->addWidget(Panel_MessageTop);
  rightColumn->addWidget(Message_Panel, 1);
  rightColumn->addWidget(Button_Panel);

  // Each click runs its handler inside platform::RunHandler.
  connect(Button_Send, &QPushButton::clicked, this, [this] { platform::RunHandler([this] { Button_SendClick(); }); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { platform::RunHandler([this] { Button_CloseClick(); }); });
  Label_GetMyJubo->SetOnClick([this] { Label_GetMyJuboClick(); });
  Label_GetMyJubo->SetOnMouseEnter([this] { Label_GetMyJuboMouseEnter(); });
  Label_GetMyJubo->SetOnMouseLeave([this] { Label_GetMyJuboMouseLeave(); });
  Right_Panel->SetOnClick([this] { Right_PanelClick(); });
  MessageBody_Edit->SetOnKeyDown([this](int key, Qt::KeyboardModifiers shift) { MessageBody_EditKeyDown(key, shift); });
  MessageBody_Edit->SetOnKeyUp([this](int key, Qt::KeyboardModifiers shift) { MessageBody_EditKeyUp(key, shift); });
  MessageBody_Edit->SetOnMouseUp([this](Qt::MouseButton button) { MessageBody_EditMouseUp(button); });
  Observer_Setting.SetOnUpdate([this](TObserver* sender) { Observer_SettingUpdate(sender); });
  // With no OptionContainer nothing is observed, and the friend list stays empty.
  if (OptionContainer) Observer_Setting.SetModel(&OptionContainer->OptionModel);

  // Runs last because it touches controls built above; the window opens in its initial mode.
  ApplyMode();
}

// Unregistered here as well as in FormClose, so a window deleted without a close event also leaves
// the main form's list.
TForm_Message::~TForm_Message() { mainForm_.UnregisterChildForm(this); }

// Values outside kNewMessage..kReply are ignored, and so is the current mode, so panels are not
// re-applied for no change.
void TForm_Message::SetMode(int m) {
  if (m < kNewMessage || m > kReply || m == mode) return;
  mode = m;
  ApplyMode();
}

void TForm_Message::ApplyMode() {
  // Indexed by mode.
  static const char* const captions[] = {"Jubo Messenger - メッセージの送信", "Jubo Messenger - 受信メッセージ",
                                         "Jubo Messenger - メッセージの返信"};
  setWindowTitle(Text(captions[mode]));
  Button_Send->setText(Text(mode == kReceivedMessage ? "返信" : "送信"));
  Button_Close->setText(Text("閉じる"));
  // The receiver list shows only for a new message; the sender and date bar shows otherwise, with
  // the date hidden in a reply.
  Receiver_Panel->setVisible(mode == kNewMessage);
  Panel_MessageTop->setVisible(mode != kNewMessage);
  if (mode == kReceivedMessage) Panel_Date->setVisible(true);
  if (mode == kReply) Panel_Date->setVisible(false);
  const bool editable = mode != kReceivedMessage;
  SetEditable(Edit_Subject, editable);
  MessageBody_Edit->setReadOnly(!editable);
  MessageBody_Edit->setFrameStyle(editable ? QFrame::StyledPanel : QFrame::NoFrame);
  if (mode == kReceivedMessage) {
    // Recomputed each time received mode is applied; with the option on, only the seal shows until
    // it is clicked.
    sealed = OptionContainer && OptionContainer->EnableSealReceiveMessage;
    if (sealed) {
      Button_Panel->setVisible(false);
      Message_Panel->setVisible(false);
      Panel_MessageTop->setVisible(false);
      Right_Panel->SetBevel(TPanel::Bevel::Raised);
      Right_Panel->SetCaption(Text("開封"));
      // The seal is the one control shown: it has the focus, and Enter or Space opens it.
      Right_Panel->SetKeyActivated(true);
      Right_Panel->setFocus();
    }
  }
}

// Undoes the seal once; on an unsealed window a click on the panel does nothing.
void TForm_Message::Right_PanelClick() {
  if (!sealed) return;
  Button_Panel->setVisible(true);
  Message_Panel->setVisible(true);
  Panel_MessageTop->setVisible(true);
  Right_Panel->SetBevel(TPanel::Bevel::None);
  Right_Panel->SetCaption(QString());
  Right_Panel->SetKeyActivated(false);
  sealed = false;
  // The keys go on reading: the body scrolls with them.
  MessageBody_Edit->setFocus();
}

void TForm_Message::SetSender(const QString& text) { Label_Sender->SetCaption(text); }
void TForm_Message::SetDate(const QString& text) { Label_Date->SetCaption(text); }
void TForm_Message::SetSubject(const QString& text) { Edit_Subject->setText(text); }

void TForm_Message::SetBody(const QString& text) {
  // The raw text is kept so StartReply can quote it without the link formatting; IndexUrls runs
  // after the text is set because it reads positions in the editor's document.
  receivedBody = text;
  SetBodyText(text);
  IndexUrls();
}

void TForm_Message::SetBodyText(const QString& text) { MessageBody_Edit->setPlainText(EditorText(text)); }

// Marking both fields modified makes HoldsUnsentText true, though the user has typed nothing yet.
void TForm_Message::LoadUnsent(const QString& subject, const QString& body) {
  SetSubject(subject);
  SetBodyText(body);
  Edit_Subject->setModified(true);
  MessageBody_Edit->document()->setModified(true);
}

bool TForm_Message::HoldsUnsentText() const {
  // A received message never counts as unsent text, even after it is shown.
  return mode != kReceivedMessage && (Edit_Subject->isModified() || MessageBody_Edit->document()->isModified());
}

// Rebuilds the clickable links: at most one per line, the first match, each stored as an editor
// range and shown blue and underlined.
void TForm_Message::IndexUrls() {
  urlIndexers.clear();
  QTextDocument* document = MessageBody_Edit->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QString line = block.text();
    // Empty lines cannot hold an address.
    if (line.isEmpty()) continue;
    const std::wstring wide = line.toStdWString();
    std::size_t position = 0;
    std::size_t length = 0;
    if (!FindMessageUrl(wide, position, length)) continue;
    // Editor positions count UTF-16 units: what precedes the match is measured in them.
    const int start = block.position() + static_cast<int>(QString::fromStdWString(wide.substr(0, position)).size());
    const QString link = QString::fromStdWString(wide.substr(position, length));
    urlIndexers.push_back({start, start + static_cast<int>(link.size()), link.toStdString()});
  }
  QTextCharFormat linkFormat;
  linkFormat.setForeground(Qt::blue);
  linkFormat.setFontUnderline(true);
  // Formatting comes after all ranges are found; mergeCharFormat keeps the text's other
  // attributes.
  for (const UrlIndexer& link : urlIndexers) {
    QTextCursor cursor(document);
    cursor.setPosition(link.start);
    cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(linkFormat);
  }
}

void TForm_Message::MessageBody_EditMouseUp(Qt::MouseButton button) {
  // Links are followed only on a left click in a read-only body; in an editable body a click just
  // places the caret.
  if (button != Qt::LeftButton || !MessageBody_Edit->isReadOnly()) return;
  const int caret = MessageBody_Edit->textCursor().position();
  for (const UrlIndexer& link : urlIndexers) {
    // start is inclusive and end exclusive, so a click just after the address opens nothing.
    if (link.start <= caret && caret < link.end) {
      QTextCursor cursor = MessageBody_Edit->textCursor();
      cursor.setPosition(0);
      MessageBody_Edit->setTextCursor(cursor);
      // The pattern holds http and https addresses only; the browser gets the address as
      // its one argument, never through a shell.
      mainForm_.OpenURL(link.url);
      return;
    }
  }
}

void TForm_Message::MessageBody_EditKeyDown(int key, Qt::KeyboardModifiers shift) {
  // Ctrl alone: Ctrl+Shift+V or Ctrl+Alt+V fall through to the editor.
  const bool ctrlOnly = shift.testFlag(Qt::ControlModifier) && !shift.testFlag(Qt::ShiftModifier) &&
                        !shift.testFlag(Qt::AltModifier);
  if (key != Qt::Key_V || !ctrlOnly || MessageBody_Edit->isReadOnly()) return;
  // The clipboard text is inserted here and the editor made read-only until the key is released;
  // keyPressEvent sees the switch to read-only and skips the editor's own paste, which would
  // insert the text a second time.
  pasting = true;
  MessageBody_Edit->insertPlainText(QApplication::clipboard()->text());
  MessageBody_Edit->setReadOnly(true);
}

// Any key release ends the paste lock and makes the body editable again.
void TForm_Message::MessageBody_EditKeyUp(int /*key*/, Qt::KeyboardModifiers /*shift*/) {
  if (!pasting) return;
  pasting = false;
  MessageBody_Edit->setReadOnly(false);
}

// The button follows the mode: on a received message it starts a reply rather than sending.
void TForm_Message::Button_SendClick() {
  switch (mode) {
    case kNewMessage: SendNewMessage(); break;
    case kReceivedMessage: StartReply(); break;
    case kReply: SendReply(); break;
    default: break;
  }
}

void TForm_Message::Button_CloseClick() { close(); }

// The subject is checked before the body, and only the first empty field is reported.
bool TForm_Message::HasSubjectAndBody() {
  if (Edit_Subject->text().isEmpty()) {
    platform::MessageBox("件名が入力されていません。", kSendErrorTitle);
    return false;
  }
  if (MessageBody_Edit->toPlainText().isEmpty()) {
    platform::MessageBox("本文が入力されていません。", kSendErrorTitle);
    return false;
  }
  return true;
}

// Fills subject and body with EUC-JP bytes and reports the first field holding a character that
// cannot be converted; "a\nb" in the body becomes "a\r\nb" before conversion.
bool TForm_Message::EncodeForService(std::string& subject, std::string& body) {
  // The service takes line breaks as CR LF.
  QString bodyText = MessageBody_Edit->toPlainText();
  bodyText.replace(QChar('\n'), QStringLiteral("\r\n"));
  if (!UnicodeToMultiByte(subject, Edit_Subject->text().toStdWString(), platform::kCodePageEucJp)) {
    platform::MessageBox("件名に送信できない文字が含まれています。", kSendErrorTitle);
    return false;
  }
  if (!UnicodeToMultiByte(body, bodyText.toStdWString(), platform::kCodePageEucJp)) {
    platform::MessageBox("本文に送信できない文字が含まれています。", kSendErrorTitle);
    return false;
  }
  return true;
}

// Recipients, then subject and body, then encoding are checked; nothing is queued until all pass.
void TForm_Message::SendNewMessage() {
  const QList<QListWidgetItem*> selected = Receiver_ListBox->selectedItems();
  if (selected.isEmpty()) {
    platform::MessageBox("送信相手が選択されていません。", kSendErrorTitle);
    return;
  }
  if (!HasSubjectAndBody()) return;
  std::string subject;
  std::string body;
  if (!EncodeForService(subject, body)) return;
  std::vector<int> recipients;
  // The scan stops once it has as many ids as selected items; selected items with id 0 are skipped
  // and not counted, so the scan goes on past them.
  const int wanted = static_cast<int>(selected.size());
  for (int row = 0; row < Receiver_ListBox->count() && static_cast<int>(recipients.size()) < wanted; ++row) {
    const QListWidgetItem* item = Receiver_ListBox->item(row);
    const int userId = item->data(Qt::UserRole).toInt();
    if (item->isSelected() && userId != 0) recipients.push_back(userId);
  }
  for (const int recipient : recipients) {
    mainForm_.StartSendMessage(recipient, subject, body);
    // With several recipients a wait follows each send, the last included; a single recipient gets
    // none.
    if (recipients.size() > 1) mainForm_.QueueWait();
  }
  // The text has been handed to the main form, so the window closes without asking about it.
  discardQuestion_.CloseWithoutQuestion();
}

// Starts again from the raw received body, so the link formatting goes; the links are dropped
// because the reply body is editable and its clicks no longer open them.
void TForm_Message::StartReply() {
  SetBodyText(receivedBody);
  urlIndexers.clear();
  Edit_Subject->setText(QStringLiteral("Re: ") + Edit_Subject->text());
  QStringList lines = MessageBody_Edit->toPlainText().split(QChar('\n'));
  for (QString& line : lines) {
    // Empty lines stay unquoted: "abc\n\nxyz" becomes "> abc\n\n> xyz".
    if (!line.isEmpty()) line.prepend(QStringLiteral("> "));
  }
  MessageBody_Edit->setPlainText(lines.join(QChar('\n')));
  // The whole body is forced to plain black text.
  QTextCursor all(MessageBody_Edit->document());
  all.select(QTextCursor::Document);
  QTextCharFormat plain;
  plain.setForeground(Qt::black);
  plain.setFontWeight(QFont::Normal);
  plain.setFontItalic(false);
  plain.setFontUnderline(false);
  plain.setFontStrikeOut(false);
  all.mergeCharFormat(plain);
  MessageBody_Edit->document()->setModified(false);  // the quote alone is not the user's text
  // Switching to kReply makes subject and body editable and relabels the button for sending.
  SetMode(kReply);
  // The reply is written in the body; the button under the focus would now send it.
  MessageBody_Edit->moveCursor(QTextCursor::Start);
  MessageBody_Edit->setFocus(Qt::OtherFocusReason);
}

void TForm_Message::SendReply() {
  if (!HasSubjectAndBody()) return;
  // With no sender id the reply cannot be addressed; messageId goes along as the message replied
  // to.
  if (senderId == 0) {
    platform::MessageBox("送信者IDがありません。", kSendErrorTitle);
    return;
  }
  std::string subject;
  std::string body;
  if (!EncodeForService(subject, body)) return;
  mainForm_.StartReplyMessage(senderId, subject, body, messageId);
  discardQuestion_.CloseWithoutQuestion();
}

// Appends without clearing; every caller clears the list first.
void TForm_Message::LoadFriendList() {
  if (!OptionContainer) return;
  for (const jubo::MyJubo& friendEntry : OptionContainer->MyJubos.items) {
    auto* item = new QListWidgetItem(QString::fromStdWString(friendEntry.nickname));
    item->setData(Qt::UserRole, friendEntry.userId);
    Receiver_ListBox->addItem(item);
  }
}

// The list is emptied and the link hidden while the read runs; Observer_SettingUpdate shows the
// link again.
void TForm_Message::Label_GetMyJuboClick() {
  Receiver_ListBox->clear();
  Label_GetMyJubo->setVisible(false);
  mainForm_.StartReadMyJuboList();
}

void TForm_Message::Label_GetMyJuboMouseEnter() {
  Label_GetMyJubo->SetUnderline(true);
  Label_GetMyJubo->setCursor(Qt::PointingHandCursor);
}

void TForm_Message::Label_GetMyJuboMouseLeave() {
  Label_GetMyJubo->SetUnderline(false);
  Label_GetMyJubo->unsetCursor();
}

// Any update of the option model refills the list from OptionContainer, dropping the current
// selection.
void TForm_Message::Observer_SettingUpdate(TObserver* /*sender*/) {
  Receiver_ListBox->clear();
  LoadFriendList();
  Label_GetMyJubo->setVisible(true);
}

void TForm_Message::ApplyColorScheme(int windowColor) {
  // System colours give the button face; otherwise the scheme's light colour.
  const QColor color = UsesSystemColors(windowColor) ? ButtonFaceColor() : BgrColor(kColorLight);
  for (TPanel* panel : {Receiver_Panel, Panel_GetMyJubo, Label_GetMyJubo, Button_Panel, Message_Panel, Panel_Subject,
                        Panel_MessageTop, Panel_Date, Panel_Sender, Label_Date, Label_DateTitle, Label_Sender,
                        Label_SenderTitle}) {
    panel->SetColor(color);
  }
  // The splitter's background is filled with the same colour so its handle matches the panels.
  QPalette colors = Message_Splitter->palette();
  colors.setColor(QPalette::Window, color);
  Message_Splitter->setPalette(colors);
  Message_Splitter->setAutoFillBackground(true);
}

void TForm_Message::FormShow() {
  Receiver_ListBox->clear();
  LoadFriendList();
  // A recipient asked for beforehand is selected once, in every row with that id, then forgotten,
  // so later shows do not select it again.
  if (recipientToSelect_ != 0) {
    for (int row = 0; row < Receiver_ListBox->count(); ++row) {
      QListWidgetItem* item = Receiver_ListBox->item(row);
      if (item->data(Qt::UserRole).toInt() == recipientToSelect_) item->setSelected(true);
    }
    recipientToSelect_ = 0;
  }
  // Colour scheme 0 when there are no options.
  ApplyColorScheme(OptionContainer ? OptionContainer->WindowColor() : 0);
}

void TForm_Message::FormClose() {
  // Runs at most once, so the size is saved and the window unregistered only once.
  if (closed_) return;
  closed_ = true;
  // The options are written only when the size differs from the stored one.
  if (OptionContainer &&
      (width() != OptionContainer->MessengerWindowWidth || height() != OptionContainer->MessengerWindowHeight)) {
    OptionContainer->MessengerWindowWidth = width();
    OptionContainer->MessengerWindowHeight = height();
    OptionContainer->Save();
  }
  mainForm_.UnregisterChildForm(this);
}

void TForm_Message::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Placed clear of the alert popup on every show, before FormShow reloads the list.
  windows::PlaceClearOfPopup(*this, mainForm_.AlertPopupRoom(*this));
  // Spontaneous shows from the window system do not reload the friend list.
  if (!event->spontaneous()) platform::RunHandler([this] { FormShow(); });
}

void TForm_Message::keyPressEvent(QKeyEvent* event) {
  // Escape, which no control here takes, closes the window as its close button does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    platform::RunHandler([this] { Button_CloseClick(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm_Message::closeEvent(QCloseEvent* event) {
  // When the unsent text must not be discarded, the close is cancelled and FormClose does not run.
  if (!discardQuestion_.MayClose()) {
    event->ignore();
    return;
  }
  platform::RunHandler([this] { FormClose(); });
  event->accept();
}
