#pragma once
// The settings dialog (not modal), created once at start-up and shown when the settings are
// to be changed: from the tray menu, the tray icon's double-click, and the check cycle when
// no account is set. Showing it copies every setting into its controls (FormShow) and takes
// the instant window's hot key away, so that typing a new key does not trigger the old one;
// OK copies the controls back, saves and announces the settings and arms the main form's
// timers. Hiding it any other way (Cancel, the window's close button, the application's
// minimising) changes no setting and registers the hot key again.
//
// Notify-community ids whose community is not in the cached community list (not read yet,
// or left) are not shown, and OK keeps them after the listed ones.
#include <QWidget>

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

class TForm_Setting : public QWidget {
 public:
  explicit TForm_Setting(QWidget* parent = nullptr);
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

  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
  QTabWidget* Setting_PageControl;
  QWidget* Account_TabSheet;
  QWidget* Check_TabSheet;
  QWidget* ListCheck_TabSheet;
  QWidget* Way_TabSheet;
  QWidget* Browser_TabSheet;
  QWidget* Log_TabSheet;
  QWidget* Operation_TabSheet;

  // Account.
  QLabel* Label_UserEMail;
  QLineEdit* Edit_UserEMail;
  QLabel* Label_Password;
  QLineEdit* Edit_UserPassword;

  // Check items.
  QCheckBox* CheckBox_AlertMessage;
  QCheckBox* CheckBox_NotifyNewMesByMessenger;
  QCheckBox* CheckBox_AlertComment;
  QCheckBox* CheckBox_AlertDiary;
  QCheckBox* CheckBox_ListDiary;
  QCheckBox* CheckBox_AlertDiaryRes;
  QCheckBox* CheckBox_ListDiaryComment;
  QCheckBox* CheckBox_AlertCommunity;
  QCheckBox* CheckBox_ListCommunity;
  QCheckBox* CheckBox_AlertAlbumComment;
  QCheckBox* CheckBox_AlertMovieComment;
  QLabel* Label_NewFootprint;
  QCheckBox* CheckBox_AlertFootprint;
  QCheckBox* CheckBox_ListFootprint;

  // Communities.
  QCheckBox* CheckBox_ListCommunityID;
  QListWidget* ListBox_Communities;
  QListWidget* ListBox_CheckCommunities;
  QPushButton* Button_AddCommunity;
  QPushButton* Button_DelCommunity;

  // Alerts.
  QCheckBox* CheckBox_EnableAlertSound;
  QLineEdit* Edit_AlertSoundFileName;
  QPushButton* Button_AlertSoundBrowse;
  QCheckBox* CheckBox_AlertWindow;
  QCheckBox* CheckBox_MoveFocusToAlertWindow;
  QCheckBox* CheckBox_AutoHideAlertWindow;
  TNumberEdit* NumberEdit_AlertWinHideTime;
  QCheckBox* CheckBox_AppeaseWithAlertWindow;
  QCheckBox* AlertWindowKey_CheckBox;
  QCheckBox* CheckBox_SealReceiveMessage;

  // Browser.
  QRadioButton* DefaultBrowser_RadioButton;
  QRadioButton* CustomBrowser_RadioButton;
  QLineEdit* BrowserPath_Edit;
  QPushButton* BrowserBrowse_Button;

  // Log, colours, cycles.
  QCheckBox* CheckBox_EnableFootprintLog;
  QCheckBox* CheckBox_OutoutLogs;
  QComboBox* ComboBox_WindowColor;
  QLabel* Label_FootprintCheck;
  TNumberEdit* NumberEdit_FootprintCycle;
  QLabel* Label_FootprintCycle;
  QComboBox* ComboBox_CheckCycle;

  // Other.
  QComboBox* ComboBox_DBClickBehavior;
  QCheckBox* CheckBox_OpenInstantWithRun;
  QCheckBox* CheckBox_AlwayTopInstnat;
  THotKeyEdit* HotKey_InstantJubo;
  QCheckBox* CheckBox_AmazonSyncProfile;
  QCheckBox* CheckBox_AmazonSyncCommunities;

  QFileDialog* OpenDialog;
  QFileDialog* Browser_OpenDialog;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildAccountPage();
  void BuildCheckPage();
  void BuildCommunityPage();
  void BuildAlertPage();
  void BuildBrowserPage();
  void BuildLogPage();
  void BuildOtherPage();

  // Between FormShow and the hiding: the hot key is unregistered.
  bool editing_ = false;
  // The notify ids FormShow could not show (no community of that id in the list).
  std::vector<int> unlistedCommunityIds_;
};

// The settings dialog; set by the start-up code.
extern TForm_Setting* Form_Setting;
