#pragma once
// The diary editor: a one-line title and a rich-text body, which the main form opens empty
// or on a stored draft (PM_WriteDiaryClick, OpenDiaryPublisherWithText). A new
// window is made for each use; it registers with the main form's child windows, and frees
// itself and unregisters when it closes.
//
// Styles (size, colour, bold, italic, underline, strike-out) exist only in premium mode,
// where the body is posted as markup (windows/DiaryMarkup.h); otherwise as plain text.
// Posting writes a local backup (windows/DiaryBackup.h) and hands the entry to the main
// form, which deletes the draft the window edits once the entry has been published, and
// opens the entry again in a new window when its publishing fails. Drafts keep a premium
// body as Qt rich text (HTML, UTF-8) and a plain one as UTF-8 text (windows/DiaryEntry.h).
//
// Closing a window whose title or body changed asks first, however it is closed (Escape
// too), except by posting or by the save button. Typing starts in the title; Tab goes on to
// the body.
#include "windows/DiaryEntry.h"
#include "windows/DiscardQuestion.h"
#include "windows/MainFormServices.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QTextEdit>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QColorDialog;
class QLineEdit;
class QMenu;
class QPushButton;

// A panel used as a button: raised, lowered while pressed.
class TStylePanel : public QLabel {
 public:
  TStylePanel(const QString& caption, QWidget* parent);

  void SetPressed(bool pressed);
  bool Pressed() const noexcept { return pressed_; }

  std::function<void()> OnClick;
  std::function<void()> OnMouseDown;
  std::function<void()> OnMouseUp;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// The body editor: whatever is pasted or dropped arrives as plain text; its keys and context
// menu go to the window first.
class TDiaryBodyEdit : public QTextEdit {
 public:
  explicit TDiaryBodyEdit(QWidget* parent);

  std::function<bool(QKeyEvent*)> OnKeyDown;  // true: handled, the editor does not see it
  std::function<void(QKeyEvent*)> OnKeyUp;
  std::function<void(QContextMenuEvent*)> OnContextPopup;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class TForm_DiaryPublisher : public QWidget {
 public:
  // mainForm publishes the entries (it must outlive the window).
  explicit TForm_DiaryPublisher(windows::IMainFormServices& mainForm, QWidget* parent = nullptr);
  ~TForm_DiaryPublisher() override;  // unregisters from the main form's child windows

  // Ticks premium (which shows the style panel).
  void SetPremium();
  bool Premium() const;
  // The body as markup; false for an empty body.
  bool BuildMarkup(std::wstring& markup) const;
  // The panels' looks and the menu's check marks from the selection's attributes.
  void UpdateStylePanel();

  // A stored draft into the window (called after draftId has been set).
  void LoadDraft(const std::wstring& title, const std::vector<char>& body, int textStyle);
  // An entry whose publishing failed, shown as a draft is but counted as changed.
  void LoadUnpublished(const windows::DiaryEntry& entry);
  // What the window holds, as a draft keeps it.
  windows::DiaryEntry Entry() const;
  // Title and body present; otherwise the box "下書きエラー" and false.
  bool ValidateDraft();
  // Stores the entry as a draft; its id, or -1 when it could not be stored.
  int SaveDraft();
  // The backup of an entry about to be posted; a failure is shown in a box. True when written.
  bool WriteBackup(const std::string& title, const std::string& body);
  // The folder of the backups, beside the settings file.
  static std::filesystem::path BackupFolder();
  // True when the title or the body changed since the window opened or last saved.
  bool Modified() const;
  void ApplyColorScheme(int windowColor);

  // Handlers.
  void N_LargeFontClick();
  void N_MidiumFontClick();
  void N_SmallFontClick();
  void N_BoldClick();
  void N_ItalicClick();
  void N_UnderlineClick();
  void N_StrikeOutClick();
  void N_ColorRedClick();
  void N_ColorYellowClick();
  void N_ColorBlueClick();
  void N_ColorGreenClick();
  void N_ColorPinkClick();
  void N_ColorBlackClick();
  void Panel_StyleLargeClick();
  void Panel_StyleMidClick();
  void Panel_StyleSmallClick();
  void Panel_StyleBoldClick();
  void Panel_StyleItalicClick();
  void Panel_StyleUnderlineClick();
  void Panel_StyleStrikeOutClick();
  void Panel_ButtonMouseDown(TStylePanel* panel);
  void Panel_ButtonMouseUp();
  void Panel_CustomColorClick();
  void Panel_CustomColorMouseUp();
  void CheckBox_juboPremiumClick();
  void DiaryBody_EditSelectionChange();
  void DiaryBody_EditContextPopup(QContextMenuEvent* event);
  bool DiaryBody_EditKeyDown(QKeyEvent* event);
  void DiaryBody_EditKeyUp(QKeyEvent* event);
  void Button_PostClick();
  void Button_SaveClick();
  void SaveDraftActionExecute();
  void Button_CloseClick();
  void CloseActionExecute();
  void FormShow();
  void Image_Photo1Click();
  void Image_PhotoContextPopup(int slot, const QPoint& globalPosition);
  void PM_ClipboardGraphicClick();

  int draftId = -1;
  bool pasting = false;

  QFrame* Panel_Main;
  QFrame* Panel_Diary;
  QFrame* Panel_DiaryMenu;
  QFrame* Panel_Menu;
  QLineEdit* DiaryTitle_Edit;
  QCheckBox* CheckBox_juboPremium;
  QFrame* Panel_StyleMenu;
  TStylePanel* Panel_StyleLarge;
  TStylePanel* Panel_StyleMid;
  TStylePanel* Panel_StyleSmall;
  TStylePanel* Panel_StyleBold;
  TStylePanel* Panel_StyleItalic;
  TStylePanel* Panel_StyleUnderline;
  TStylePanel* Panel_StyleStrikeOut;
  TStylePanel* Panel_CustomColor;
  QFrame* Panel_DiaryBody;
  TDiaryBodyEdit* DiaryBody_Edit;
  QFrame* Panel_Buttons;
  QLabel* Image_Photo1;
  QLabel* Image_Photo2;
  QLabel* Image_Photo3;
  QPushButton* Button_Post;
  QPushButton* Button_Save;
  QPushButton* Button_Close;

  QMenu* PopupMenu_BodyStyle;
  QAction* N_LargeFont;
  QAction* N_MidiumFont;
  QAction* N_SmallFont;
  QAction* N_Bold;
  QAction* N_Italic;
  QAction* N_Underline;
  QAction* N_StrikeOut;
  QAction* N_ColorRed;
  QAction* N_ColorYellow;
  QAction* N_ColorBlue;
  QAction* N_ColorGreen;
  QAction* N_ColorPink;
  QAction* N_ColorBlack;
  QAction* N_BlockQuote;
  QAction* N_Link;

  QAction* SaveDraftAction;  // Ctrl+S
  QAction* CloseAction;      // Ctrl+W
  QColorDialog* ColorDialog;
  QMenu* PopupMenu_SelPhoto;
  QAction* PM_SelectFile;
  QAction* PM_ClipboardPath;
  QAction* PM_ClipboardGraphic;
  QAction* PM_DeletePhoto;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Toggle { Bold, Italic, Underline, StrikeOut };
  void ApplySize(int points);
  void ApplyColour(const QColor& colour);
  void ApplyToggle(Toggle toggle);
  void ReportBackupFailure();
  // Checks and stores the draft and keeps its id; a failure is shown in a box. True when stored.
  bool StoreDraft();
  // Closes without the question (posting, the save button).
  void CloseWithoutQuestion();
  // The answer to leaving premium mode: drop the styles, or stay in premium mode.
  void LeavePremium(bool dropStyles);

  windows::IMainFormServices& mainForm_;
  QColor customColour_{Qt::black};  // the custom colour panel's text colour
  windows::DiscardQuestion discardQuestion_{*this, mainForm_, [this] { return Modified(); }};
  bool shown_ = false;
  int photoSlot_ = 0;
};
