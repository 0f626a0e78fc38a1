#pragma once
// The message window: a new message to one or more friends (mode 0), a received message
// (mode 1, read-only, sealed when the settings say so) and its reply (mode 2). The main form
// creates one per use; it frees itself when closed (Qt::WA_DeleteOnClose) and leaves the
// main form's list of open child windows. It sends nothing itself: the main form queues the
// sends.
//
// Escape closes it as its close button does. Closing a new message or a reply that holds
// text the user wrote (or a send that failed and came back) asks first, however it is closed
// (windows/DiscardQuestion.h); sending closes it without a question. 返信 puts the cursor
// at the start of the quoted reply's body.
//
// Text is plain text throughout: pasted text loses its formatting, the received body is
// shown as it came, and only http and https links in it open, in the browser.
#include "components/ModelObs.h"
#include "windows/DiscardQuestion.h"
#include "windows/MainFormServices.h"

#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class TPanel;

// The body editor: key and mouse events for the window's handlers; whatever is pasted or
// dropped into it arrives as plain text.
class TMessageBodyEdit : public QTextEdit {
 public:
  using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers shift)>;
  using MouseHandler = std::function<void(Qt::MouseButton button)>;
  explicit TMessageBodyEdit(QWidget* parent);
  void SetOnKeyDown(KeyHandler handler) { onKeyDown_ = std::move(handler); }
  void SetOnKeyUp(KeyHandler handler) { onKeyUp_ = std::move(handler); }
  void SetOnMouseUp(MouseHandler handler) { onMouseUp_ = std::move(handler); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  KeyHandler onKeyDown_;
  KeyHandler onKeyUp_;
  MouseHandler onMouseUp_;
};

class TForm_Message : public QWidget {
 public:
  static constexpr int kNewMessage = 0;
  static constexpr int kReceivedMessage = 1;
  static constexpr int kReply = 2;

  // One link of the shown body, in editor positions: [start, end).
  struct UrlIndexer {
    int start = 0;
    int end = 0;
    std::string url;
    bool operator==(const UrlIndexer&) const = default;
  };

  // mainForm queues the sends and opens the links (it must outlive the window).
  explicit TForm_Message(windows::IMainFormServices& mainForm, QWidget* parent = nullptr);
  ~TForm_Message() override;

  // Ignored unless m is 0, 1 or 2 and differs from the mode.
  void SetMode(int m);
  int Mode() const noexcept { return mode; }
  void SetSender(const QString& text);
  void SetDate(const QString& text);
  void SetSubject(const QString& text);
  // The body as it came; its links are found and formatted.
  void SetBody(const QString& text);
  // A send that failed comes back: the recipient is selected when the friends are listed.
  void SelectRecipientWhenShown(int userId) { recipientToSelect_ = userId; }
  // A send that failed comes back with its subject and body: text that exists nowhere else
  // now, so closing the window asks before it goes.
  void LoadUnsent(const QString& subject, const QString& body);
  // True when closing would throw away text of the user's: a new message or a reply whose
  // subject or body the user has changed.
  bool HoldsUnsentText() const;

  void ApplyMode();
  void ApplyColorScheme(int windowColor);
  void LoadFriendList();
  void IndexUrls();
  void SendNewMessage();
  void StartReply();
  void SendReply();

  // Handlers.
  void Button_SendClick();
  void Button_CloseClick();
  void Label_GetMyJuboClick();
  void Label_GetMyJuboMouseEnter();
  void Label_GetMyJuboMouseLeave();
  void Right_PanelClick();
  void MessageBody_EditKeyDown(int key, Qt::KeyboardModifiers shift);
  void MessageBody_EditKeyUp(int key, Qt::KeyboardModifiers shift);
  void MessageBody_EditMouseUp(Qt::MouseButton button);
  void Observer_SettingUpdate(TObserver* sender);
  void FormShow();
  void FormClose();

  // Components.
  TPanel* Receiver_Panel;
  QListWidget* Receiver_ListBox;
  TPanel* Panel_GetMyJubo;
  TPanel* Label_GetMyJubo;
  QSplitter* Message_Splitter;
  TPanel* Right_Panel;
  TPanel* Panel_MessageTop;
  TPanel* Panel_Sender;
  TPanel* Label_SenderTitle;
  TPanel* Label_Sender;
  TPanel* Panel_Date;
  TPanel* Label_DateTitle;
  TPanel* Label_Date;
  TPanel* Message_Panel;
  TPanel* Panel_Subject;
  QLineEdit* Edit_Subject;
  TMessageBodyEdit* MessageBody_Edit;
  TPanel* Button_Panel;
  QPushButton* Button_Send;
  QPushButton* Button_Close;
  TObserver Observer_Setting;

  // State.
  int mode = kNewMessage;
  int senderId = 0;
  std::string messageId;
  QString receivedBody;
  std::vector<UrlIndexer> urlIndexers;
  bool pasting = false;
  bool sealed = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The subject and the body (lines ended by CR LF) in EUC-JP; false, having told the user,
  // when either holds a character EUC-JP cannot carry.
  // False, after the box saying which, when the subject or the body is empty.
  bool HasSubjectAndBody();
  bool EncodeForService(std::string& subject, std::string& body);
  void SetBodyText(const QString& text);

  windows::IMainFormServices& mainForm_;
  windows::DiscardQuestion discardQuestion_{*this, mainForm_, [this] { return HoldsUnsentText(); }};
  int recipientToSelect_ = 0;
  bool closed_ = false;
};

// The first http or https link of one line (the pattern is compiled once, on first use):
// its position and length in the line's wide text; false when the line has none.
bool FindMessageUrl(const std::wstring& line, std::size_t& position, std::size_t& length);
