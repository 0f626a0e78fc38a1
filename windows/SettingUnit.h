#pragma once
// The settings dialog (not modal), created once at start-up (its controls when it is first
// shown) and shown when the settings are to be changed: from the tray menu, the tray icon's
// double-click, and the check cycle when no account is set. Showing it copies every setting
// into its controls (FormShow), puts the focus on the shown page's first field and takes the
// instant window's hot key away, so that typing a new key does not trigger the old one; OK
// copies the controls back, saves and announces the settings and arms the main form's timers.
// Hiding it any other way (Cancel, Escape, the window's close button, the application's
// minimising) changes no setting and registers the hot key again. Enter presses OK (a button
// with the focus presses itself), as in any dialog.
//
// Notify-community ids whose community is not in the cached community list (not read yet,
// or left) are not shown, and OK keeps them after the listed ones.
#include "windows/MainFormServices.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TNumberEdit;
class THotKeyEdit;

class TForm_Setting : public QDialog {
 public:
  // mainForm takes the hot key and arms the timers (it must outlive the dialog).
  explicit TForm_Setting(windows::IMainFormServices& mainForm, QWidget* parent = nullptr);
  ~TForm_Setting() override;  // forgets Form_Setting when it is this window

  // The check cycle table shared with the tray menu: index 0..8 <-> 60000..3600000 ms.
  static int CycleToIndex(int milliseconds);  // 3 for a cycle not in the table
  static int IndexToCycle(int index);         // 300000 for an index not in the table
  int GetCycle() const;

  void FormShow();
  // From showing until OK or the hiding: the hot key stays unregistered meanwhile.
  bool Editing() const noexcept { return editing_; }
  void Button_OKClick();
  void Button_CancelClick();
  void Button_AlertSoundBrowseClick();
  void BrowserBrowse_ButtonClick();
  void Button_AddCommunityClick();
  void Button_DelCommunityClick();
  void AddCheckCommunity(const QString& name, int id);
  void NumberEdit_FootprintCycleChange();

  void UpdateSoundControls();
  void UpdateCommunityControls();
  void UpdateBrowserControls();
  void UpdateAlertWindowControls();
  void UpdateAutoHideControls();
  void UpdateFootprintLogControls();
  void UpdateMessageControls();

  // The controls are built when the dialog is first shown (a program whose settings are never
  // opened costs no dialog); null until then.
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QTabWidget* Setting_PageControl = nullptr;
  QWidget* Account_TabSheet = nullptr;
  QWidget* Check_TabSheet = nullptr;
  QWidget* ListCheck_TabSheet = nullptr;
  QWidget* Way_TabSheet = nullptr;
  QWidget* Browser_TabSheet = nullptr;
  QWidget* Log_TabSheet = nullptr;
  QWidget* Operation_TabSheet = nullptr;

  // Account.
  QLabel* Label_UserEMail = nullptr;
  QLineEdit* Edit_UserEMail = nullptr;
  QLabel* Label_Password = nullptr;
  QLineEdit* Edit_UserPassword = nullptr;

  // Check items.
  QCheckBox* CheckBox_AlertMessage = nullptr;
  QCheckBox* CheckBox_NotifyNewMesByMessenger = nullptr;
  QCheckBox* CheckBox_AlertComment = nullptr;
  QCheckBox* CheckBox_AlertDiary = nullptr;
  QCheckBox* CheckBox_ListDiary = nullptr;
  QCheckBox* CheckBox_AlertDiaryRes = nullptr;
  QCheckBox* CheckBox_ListDiaryComment = nullptr;
  QCheckBox* CheckBox_AlertCommunity = nullptr;
  QCheckBox* CheckBox_ListCommunity = nullptr;
  QCheckBox* CheckBox_AlertAlbumComment = nullptr;
  QCheckBox* CheckBox_AlertMovieComment = nullptr;
  QLabel* Label_NewFootprint = nullptr;
  QCheckBox* CheckBox_AlertFootprint = nullptr;
  QCheckBox* CheckBox_ListFootprint = nullptr;

  // Communities.
  QCheckBox* CheckBox_ListCommunityID = nullptr;
  QListWidget* ListBox_Communities = nullptr;
  QListWidget* ListBox_CheckCommunities = nullptr;
  QPushButton* Button_AddCommunity = nullptr;
  QPushButton* Button_DelCommunity = nullptr;

  // Alerts.
  QCheckBox* CheckBox_EnableAlertSound = nullptr;
  QLineEdit* Edit_AlertSoundFileName = nullptr;
  QPushButton* Button_AlertSoundBrowse = nullptr;
  QCheckBox* CheckBox_AlertWindow = nullptr;
  QCheckBox* CheckBox_MoveFocusToAlertWindow = nullptr;
  QCheckBox* CheckBox_AutoHideAlertWindow = nullptr;
  TNumberEdit* NumberEdit_AlertWinHideTime = nullptr;
  QCheckBox* CheckBox_AppeaseWithAlertWindow = nullptr;
  QCheckBox* AlertWindowKey_CheckBox = nullptr;
  QCheckBox* CheckBox_SealReceiveMessage = nullptr;

  // Browser.
  QRadioButton* DefaultBrowser_RadioButton = nullptr;
  QRadioButton* CustomBrowser_RadioButton = nullptr;
  QLineEdit* BrowserPath_Edit = nullptr;
  QPushButton* BrowserBrowse_Button = nullptr;

  // Log, colours, cycles.
  QCheckBox* CheckBox_EnableFootprintLog = nullptr;
  QCheckBox* CheckBox_OutoutLogs = nullptr;
  QComboBox* ComboBox_WindowColor = nullptr;
  QLabel* Label_FootprintCheck = nullptr;
  TNumberEdit* NumberEdit_FootprintCycle = nullptr;
  QLabel* Label_FootprintCycle = nullptr;
  QComboBox* ComboBox_CheckCycle = nullptr;

  // Other.
  QComboBox* ComboBox_DBClickBehavior = nullptr;
  QCheckBox* CheckBox_OpenInstantWithRun = nullptr;
  QCheckBox* CheckBox_AlwayTopInstnat = nullptr;
  THotKeyEdit* HotKey_InstantJubo = nullptr;
  QCheckBox* CheckBox_AmazonSyncProfile = nullptr;
  QCheckBox* CheckBox_AmazonSyncCommunities = nullptr;

  // Built when first opened (a file dialog starts a file-system model with threads of its
  // own) and kept, so that it opens where it was left.
  QFileDialog* OpenDialog = nullptr;
  QFileDialog* Browser_OpenDialog = nullptr;

  void setVisible(bool visible) override;
  // Escape and the window's close button: Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  void BuildAccountPage();
  void BuildCheckPage();
  void BuildCommunityPage();
  void BuildAlertPage();
  void BuildBrowserPage();
  void BuildLogPage();
  void BuildOtherPage();
  QFileDialog* SoundFileDialog();
  QFileDialog* BrowserFileDialog();

  windows::IMainFormServices& mainForm_;
  // Between FormShow and the hiding: the hot key is unregistered.
  bool editing_ = false;
  // The notify ids FormShow could not show (no community of that id in the list).
  std::vector<int> unlistedCommunityIds_;
};

// The settings dialog; set by the start-up code.
extern TForm_Setting* Form_Setting;
