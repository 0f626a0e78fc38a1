#pragma once
// The settings store: every user setting in memory, read from the settings file once at
// start-up and written back whole on Save. Beside the settings, the file keeps the first
// five entries of each list of the main form's acknowledged home log; the store also keeps
// the friend and community caches of the database.
//
// Main thread only. The worker never reads the store: a command is handed copies of the
// settings it needs when the main form builds it (the notify-community list through
// jubo::CDiffTopicListCommand::CollectCheckCommunityIds over GetCheckCommunityID).
//
// The file (platform::TIniFile) is written atomically, mode 0600, and only when a setting
// or the acknowledged log changed; keys and sections the store does not know stay. The
// password is kept in the file enciphered (state/PasswordCipher.h) and appears in no log.
#include "components/ModelObs.h"
#include "service/pages/CommunityItem.h"
#include "service/pages/MyJubo.h"
#include "service/text/DateTime.h"
#include "state/OptionContainerOwner.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class TOptionContainer {
 public:
  static constexpr int kMaxCheckCommunityIds = 1000;
  static constexpr int kSavedHomeLogEntries = 5;

  // The start-up steps, in this order: the settings from settingsFile; the topic log
  // forgets the posts dated a week before the newest it took that the list no longer showed
  // (jubo::TopicLogTable::Purge);
  // the database is compacted; the friend and community caches are loaded; then
  // mainForm.InitializeState() and mainForm.ImportCookiesAndStartTimers(). Sets
  // OptionContainer first, as those steps read it. A database that cannot be opened, or a
  // settings file that exists but cannot be read, throws to the start-up code. mainForm must
  // outlive the store.
  TOptionContainer(IOptionContainerOwner& mainForm, std::filesystem::path settingsFile);
  TOptionContainer(const TOptionContainer&) = delete;
  TOptionContainer& operator=(const TOptionContainer&) = delete;
  ~TOptionContainer();  // does not save

  const std::filesystem::path& FileName() const noexcept { return file_; }

  // Reads the whole file; the acknowledged home log is appended to the main form's.
  void Load();
  // Writes the whole file when anything in it changes; false, with a console warning and
  // the in-memory settings kept, when it cannot be written.
  bool Save();
  // Save, then the observers of OptionModel in the order they attached.
  void SaveAndNotify();

  // The four settings with a range; their setters correct what is out of it.
  int Cycle() const noexcept { return cycle_; }
  void SetCycle(int milliseconds);  // at least 60000
  int AutoHideAlertWindowTime() const noexcept { return autoHideAlertWindowTime_; }
  void SetAutoHideAlertWindowTime(int seconds);  // 0 or less becomes 10
  int FootprintLogCycle() const noexcept { return footprintLogCycle_; }
  void SetFootprintLogCycle(int minutes);  // at least 1
  int WindowColor() const noexcept { return windowColor_; }
  void SetWindowColor(int color);  // 0 or 1; anything else becomes 0

  // The notify-community list: read from index 0 up to the first 0, at most
  // kMaxCheckCommunityIds ids. Get gives 0 past the end; Set grows the list with zeros.
  int GetCheckCommunityID(int index) const noexcept;
  void SetCheckCommunityID(int index, int id);

  // False when the start-up purge of the topic log could not run (the database busy or
  // failing): nothing was forgotten, and the comparisons keep to what they left out before.
  bool TopicLogPurged() const noexcept { return topicLogPurged_; }
  // The newest date of the posts the comparisons leave out (jubo::TopicLogTable::LeftOutThrough),
  // where the clock at the start puts it in the future: posts written now would be left out.
  const std::optional<jubo::DateTime>& TopicsLeftOutAhead() const noexcept { return topicsLeftOutAhead_; }

  // The caches and their database tables (friends by user id, communities by id, ascending).
  void LoadMyJubos();
  void SaveMyJubos();
  void LoadCommunities();
  void UpdateCommunities();

  TModel OptionModel;

  // Account. Password is the plain password, in memory only.
  std::string Email;
  std::string Password;

  // Config (texts UTF-8).
  bool EnableAlertMessage = false;
  bool EnableAlertComment = false;
  bool EnableAlertAlbumComment = false;
  bool EnableAlertDiary = false;
  bool EnableAlertCommunity = false;
  bool EnableAlertDiaryRes = false;
  bool EnableAlertMovieComment = false;
  bool EnableAlertFootprint = false;
  bool EnablePopupReceiveMessage = false;
  bool EnableSealReceiveMessage = false;
  bool EnableListDiary = false;
  bool EnableListDiaryComment = false;
  bool EnableListCommunity = false;
  bool EnableListFootprint = false;
  bool EnableNotifyCommunityForID = false;
  int HotKeyCodeForInstant = 0;
  int InstantJuboWindowsLeft = 0;
  int InstantJuboWindowsTop = 0;
  int InstantJuboWindowsWidth = 0;
  int InstantJuboWindowsHeight = 0;
  bool EnableShowAlertWindow = false;
  bool EnableAutoHideAlertWindow = false;
  bool EnableMoveFocusToAlertWindow = false;
  bool EnableAppeaseWithAlertWindow = false;
  bool EnableAlertWindowKey = false;
  std::string AlertSoundFileName;
  bool EnableAlertSound = false;
  bool UseDefaultBrowser = false;
  std::string CustomBrowserPath;
  // The user's own browser when it is chosen and named; empty for the desktop's default.
  std::string ChosenBrowserPath() const { return UseDefaultBrowser ? std::string() : CustomBrowserPath; }
  int TrayIconDBClickBehavior = 0;
  bool EnableOpenInstantJuboWithRun = false;
  bool EnableShowAlwaysTopInstantJubo = false;
  bool EnableOutputLogs = false;
  bool EnableLoggingFootprint = false;
  bool EnableAmazonSyncProfile = false;
  bool EnableAmazonSyncCommunities = false;
  int MessengerWindowWidth = 0;
  int MessengerWindowHeight = 0;

  // The ids in the order the settings dialog lists them, ended by the first 0 (entries
  // after it are never read); the count of ids the file held at the last load or save.
  std::vector<int> ListCheckCommunityID;
  int CheckCommunityIDCount = 0;

  jubo::CMyJubos MyJubos;
  jubo::CCommunityList Communities;

 private:
  friend struct OptionKeys;

  IOptionContainerOwner& mainForm_;
  std::filesystem::path file_;
  int cycle_ = 60000;
  int autoHideAlertWindowTime_ = 10;
  int footprintLogCycle_ = 10;
  int windowColor_ = 0;
  bool topicLogPurged_ = true;
  std::optional<jubo::DateTime> topicsLeftOutAhead_;
};

// The settings store; set by its constructor, cleared by its destructor.
extern TOptionContainer* OptionContainer;
