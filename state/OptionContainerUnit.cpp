/*
 * Loads and saves the settings file and opens the local database tables at start-up. The
 * constructor reads the ini file, purges and vacuums the database and reads the user and community
 * tables. Only then does it call the main form to restore its state and start its timers. Section
 * Config is driven by the OptionKeys table, so Load and Save visit the same keys in the same order
 * with the same defaults. The acknowledged home log uses a fixed number of entries per section,
 * and Save rewrites the file only when its text changed.
 */
#include "state/OptionContainerUnit.h"

#include "common/IntToString.h"
#include "platform/IniFile.h"
#include "service/tables/Database.h"
#include "service/tables/MyCommunityTable.h"
#include "service/tables/TopicLogTable.h"
#include "service/tables/UserTable.h"
#include "state/ConsoleUnit.h"
#include "state/PasswordCipher.h"
#include "state/StoredAccount.h"

#include <exception>

// Global access to the live store. The constructor sets it, and the destructor or a failed
// constructor clears it.
TOptionContainer* OptionContainer = nullptr;

namespace {

constexpr const char* kAccount = "Account";
constexpr const char* kConfig = "Config";

std::string CommunityIdKey(int index) { return "ListCheckCommunityID" + IntToStdString(index); }
std::string IdKey(int n) { return "ID" + IntToStdString(n); }
std::string CountKey(int n) { return "Count" + IntToStdString(n); }

// The n-th entry (from 0) of a list, or 0.
int EntryOf(const std::vector<int>& list, int n) {
  // Past the end of a list it yields 0 (or a value-initialized CIDCount), so Save writes every
  // fixed slot even for a shorter list.
  return n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : 0;
}
CIDCount EntryOf(const std::vector<CIDCount>& list, int n) {
  return n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : CIDCount{};
}

}  // namespace

// The keys of section Config, in the order Load reads and Save writes them.
struct OptionKeys {
  enum class Kind { Flag, Number, Ranged, Text };
  struct Key {
    const char* name;
    Kind kind;
    int defaultValue;  // of flags and numbers; texts default to ""
    // The member pointer or the get/set pair that matches kind is set. The factories below fill
    // them by position, in aggregate order.
    bool TOptionContainer::*flag = nullptr;
    int TOptionContainer::*number = nullptr;
    std::string TOptionContainer::*text = nullptr;
    int (TOptionContainer::*get)() const noexcept = nullptr;
    void (TOptionContainer::*set)(int) = nullptr;
  };

  static Key Flag(const char* name, bool TOptionContainer::*member, bool defaultValue) {
    return {name, Kind::Flag, defaultValue ? 1 : 0, member};
  }
  static Key Number(const char* name, int TOptionContainer::*member, int defaultValue) {
    return {name, Kind::Number, defaultValue, nullptr, member};
  }
  // Ranged values go through the setter on read, so an out-of-range value in the file is clamped:
  // a Cycle of 30000 is stored as 60000.
  static Key Ranged(const char* name, int (TOptionContainer::*get)() const noexcept, void (TOptionContainer::*set)(int),
                    int defaultValue) {
    return {name, Kind::Ranged, defaultValue, nullptr, nullptr, nullptr, get, set};
  }
  static Key Text(const char* name, std::string TOptionContainer::*member) {
    return {name, Kind::Text, 0, nullptr, nullptr, member};
  }

  static const std::vector<Key>& Config() {
    using T = TOptionContainer;
    // A function-local static builds the table once, on first use.
    static const std::vector<Key> keys = {
        Ranged("Cycle", &T::Cycle, &T::SetCycle, 300000),
        Flag("EnableAlertMessage", &T::EnableAlertMessage, true),
        Flag("EnableAlertComment", &T::EnableAlertComment, true),
        Flag("EnableAlertAlbumComment", &T::EnableAlertAlbumComment, true),
        Flag("EnableAlertDiary", &T::EnableAlertDiary, true),
        Flag("EnableAlertCommunity", &T::EnableAlertCommunity, false),
        Flag("EnableAlertDiaryRes", &T::EnableAlertDiaryRes, true),
        Flag("EnableAlertMovieComment", &T::EnableAlertMovieComment, true),
        Flag("EnableAlertFootprint", &T::EnableAlertFootprint, false),
        Flag("EnablePopupReceiveMessage", &T::EnablePopupReceiveMessage, true),
        Flag("EnableSealReceiveMessage", &T::EnableSealReceiveMessage, true),
        Flag("EnableListDiary", &T::EnableListDiary, true),
        Flag("EnableListDiaryComment", &T::EnableListDiaryComment, true),
        Flag("EnableListCommunity", &T::EnableListCommunity, false),
        Flag("EnableListFootprint", &T::EnableListFootprint, false),
        Flag("EnableNotifyCommunityForID", &T::EnableNotifyCommunityForID, false),
        Number("HotKeyCodeForInstant", &T::HotKeyCodeForInstant, 0),
        Number("InstantJuboWindowsLeft", &T::InstantJuboWindowsLeft, 0),
        Number("InstantJuboWindowsTop", &T::InstantJuboWindowsTop, 0),
        Number("InstantJuboWindowsWidth", &T::InstantJuboWindowsWidth, 0),
        Number("InstantJuboWindowsHeight", &T::InstantJuboWindowsHeight, 0),
        Flag("EnableShowAlertWindow", &T::EnableShowAlertWindow, true),
        Flag("EnableAutoHideAlertWindow", &T::EnableAutoHideAlertWindow, false),
        Ranged("AutoHideAlertWindowTime", &T::AutoHideAlertWindowTime, &T::SetAutoHideAlertWindowTime, 10),
        Flag("EnableMoveFocusToAlertWindow", &T::EnableMoveFocusToAlertWindow, false),
        Flag("EnableAppeaseWithAlertWindow", &T::EnableAppeaseWithAlertWindow, false),
        Flag("EnableAlertWindowKey", &T::EnableAlertWindowKey, false),
        Text("AlertSoundFileName", &T::AlertSoundFileName),
        Flag("EnableAlertSound", &T::EnableAlertSound, false),
        Flag("UseDefaultBrowser", &T::UseDefaultBrowser, true),
        Text("CustomBrowserPath", &T::CustomBrowserPath),
        Number("TrayIconDBClickBehavior", &T::TrayIconDBClickBehavior, 3),
        Flag("EnableOpenInstantJuboWithRun", &T::EnableOpenInstantJuboWithRun, true),
        Flag("EnableShowAlwaysTopInstantJubo", &T::EnableShowAlwaysTopInstantJubo, false),
        Flag("EnableOutputLogs", &T::EnableOutputLogs, false),
        Ranged("FootprintLogCycle", &T::FootprintLogCycle, &T::SetFootprintLogCycle, 60),
        Flag("EnableLoggingFootprint", &T::EnableLoggingFootprint, true),
        Flag("EnableAmazonSyncProfile", &T::EnableAmazonSyncProfile, true),
        Flag("EnableAmazonSyncCommunities", &T::EnableAmazonSyncCommunities, true),
        Ranged("WindowColor", &T::WindowColor, &T::SetWindowColor, 0),
        Number("MessengerWindowWidth", &T::MessengerWindowWidth, 0),
        Number("MessengerWindowHeight", &T::MessengerWindowHeight, 0),
    };
    return keys;
  }

  static void Read(TOptionContainer& store, const platform::TIniFile& ini) {
    for (const Key& key : Config()) {
      switch (key.kind) {
        case Kind::Flag: store.*key.flag = ini.ReadBool(kConfig, key.name, key.defaultValue != 0); break;
        case Kind::Number: store.*key.number = ini.ReadInteger(kConfig, key.name, key.defaultValue); break;
        // Only Ranged keys pass through a setter; Number keys are stored exactly as read.
        case Kind::Ranged: (store.*key.set)(ini.ReadInteger(kConfig, key.name, key.defaultValue)); break;
        case Kind::Text: store.*key.text = ini.ReadString(kConfig, key.name, ""); break;
      }
    }
  }

  static void Write(const TOptionContainer& store, platform::TIniFile& ini) {
    for (const Key& key : Config()) {
      switch (key.kind) {
        case Kind::Flag: ini.WriteBool(kConfig, key.name, store.*key.flag); break;
        case Kind::Number: ini.WriteInteger(kConfig, key.name, store.*key.number); break;
        case Kind::Ranged: ini.WriteInteger(kConfig, key.name, (store.*key.get)()); break;
        case Kind::Text: ini.WriteString(kConfig, key.name, store.*key.text); break;
      }
    }
  }
};

namespace {

// The acknowledged home log's sections: the single ids, and the pairs of id and count.
struct IdSection {
  const char* name;
  std::vector<int> jubo::CHomeLog::*list;
};
struct PairSection {
  const char* name;
  std::vector<CIDCount> jubo::CHomeLog::*list;
};
const IdSection kDiarySection{"Diary", &jubo::CHomeLog::diaries};
// Load and Save handle the Diary section, then these four, then Review and Movie, in the same
// order.
const PairSection kPairSections[] = {
    {"Community", &jubo::CHomeLog::topics},
    {"Event", &jubo::CHomeLog::events},
    {"Enquete", &jubo::CHomeLog::enquetes},
    {"DiaryResRes", &jubo::CHomeLog::diaryComments},
};
const IdSection kTailSections[] = {
    {"Review", &jubo::CHomeLog::reviews},
    {"Movie", &jubo::CHomeLog::movies},
};

void ReadIds(const platform::TIniFile& ini, const IdSection& section, jubo::CHomeLog& log) {
  // Appends exactly kSavedHomeLogEntries values, with absent keys read as 0, so the log gains zero
  // entries where the file had none.
  for (int n = 1; n <= TOptionContainer::kSavedHomeLogEntries; ++n) {
    (log.*section.list).push_back(ini.ReadInteger(section.name, IdKey(n), 0));
  }
}

void WriteIds(platform::TIniFile& ini, const IdSection& section, const jubo::CHomeLog& log) {
  for (int n = 1; n <= TOptionContainer::kSavedHomeLogEntries; ++n) {
    ini.WriteInteger(section.name, IdKey(n), EntryOf(log.*section.list, n - 1));
  }
}

}  // namespace

TOptionContainer::TOptionContainer(IOptionContainerOwner& mainForm, std::filesystem::path settingsFile)
    : mainForm_(mainForm), file_(std::move(settingsFile)) {
  // Set before any loading, so everything called below, the main form's calls included, can reach
  // this store through OptionContainer.
  OptionContainer = this;
  try {
    Load();

    topicLogPurged_ = jubo::TopicLogTable::Purge().has_value();
    if (std::optional<jubo::DateTime> through = jubo::TopicLogTable::LeftOutThrough()) {
      jubo::DateTime now;
      now.FromTDateTime(platform::Now());
      // A left-out-through time is kept only when it is not in the past; an earlier one leaves
      // topicsLeftOutAhead_ unchanged.
      if (*through >= now) topicsLeftOutAhead_ = through;
    }
    jubo::Database::Vacuum();

    LoadMyJubos();
    LoadCommunities();

    // The main form is called last, once settings and tables are in place, and its timers start
    // only after its state is restored.
    mainForm_.InitializeState();
    mainForm_.ImportCookiesAndStartTimers();
  } catch (...) {
    // A throw anywhere above clears the global before rethrowing, so no pointer to a store whose
    // constructor failed stays visible.
    OptionContainer = nullptr;
    throw;
  }
}

TOptionContainer::~TOptionContainer() {
  if (OptionContainer == this) OptionContainer = nullptr;
}

void TOptionContainer::Load() {
  const platform::TIniFile ini(file_);

  Email = ini.ReadString(kAccount, "Email", "");
  const std::string number = ini.ReadString(kAccount, "Number", "");
  // An empty Number gives an empty password without calling DecryptPassword.
  Password = number.empty() ? std::string() : DecryptPassword(number);

  OptionKeys::Read(*this, ini);

  CheckCommunityIDCount = 0;
  // Ids are read until the first 0 or missing key, and the count becomes that index: ids 5, 7,
  // then 0 give a count of 2.
  for (int i = 0; i < kMaxCheckCommunityIds; ++i) {
    const int id = ini.ReadInteger(kConfig, CommunityIdKey(i), 0);
    if (id == 0) {
      CheckCommunityIDCount = i;
      break;
    }
    SetCheckCommunityID(i, id);
  }

  jubo::CHomeLog& log = mainForm_.AcknowledgedHomeLog();
  ReadIds(ini, kDiarySection, log);
  for (const PairSection& section : kPairSections) {
    // Each pair reads the ID and Count keys of the same number n, with missing ones read as 0.
    for (int n = 1; n <= kSavedHomeLogEntries; ++n) {
      (log.*section.list)
          .push_back({ini.ReadInteger(section.name, IdKey(n), 0), ini.ReadInteger(section.name, CountKey(n), 0)});
    }
  }
  for (const IdSection& section : kTailSections) ReadIds(ini, section, log);
}

bool TOptionContainer::Save() {
  try {
    // before holds the file's text as loaded. Comparing the text against it at the end decides
    // whether the file is written.
    platform::TIniFile ini(file_);
    const std::string before = ini.Text();

    // The decoy changes with every write, but is no change that calls for one.
    const bool hadDecoy = ini.ValueExists(kAccount, "Password");
    WriteStoredAccount(ini, Email, Password);

    OptionKeys::Write(*this, ini);

    // idCount takes effect only once the save has succeeded; an exception leaves
    // CheckCommunityIDCount as it was.
    int idCount = CheckCommunityIDCount;
    for (int c = 0; c < kMaxCheckCommunityIds; ++c) {
      const int id = GetCheckCommunityID(c);
      ini.WriteInteger(kConfig, CommunityIdKey(c), id);
      if (id == 0) {
        // Trace with a count of 4 from the last load and ids 5, 7 now: at c = 2 a 0 is written and
        // keys 3 and 4 are deleted, the old 0 at index 4 with them. The bound stops at
        // kMaxCheckCommunityIds - 1, the last key index.
        for (int stale = c + 1; stale <= std::min(CheckCommunityIDCount, kMaxCheckCommunityIds - 1); ++stale) {
          ini.DeleteKey(kConfig, CommunityIdKey(stale));
        }
        idCount = c;
        break;
      }
    }

    const jubo::CHomeLog& log = mainForm_.AcknowledgedHomeLog();
    WriteIds(ini, kDiarySection, log);
    for (const PairSection& section : kPairSections) {
      for (int n = 1; n <= kSavedHomeLogEntries; ++n) {
        const CIDCount entry = EntryOf(log.*section.list, n - 1);
        ini.WriteInteger(section.name, IdKey(n), entry.id);
        ini.WriteInteger(section.name, CountKey(n), entry.count);
      }
    }
    for (const IdSection& section : kTailSections) WriteIds(ini, section, log);

    // With no change the file is left untouched, decoy included. Otherwise the decoy is rewritten
    // only if the file had one, and then the file is written.
    if (ini.Text() != before) {
      if (hadDecoy) ini.WriteString(kAccount, "Password", MakeDecoyPassword());
      ini.UpdateFile();
    }
    CheckCommunityIDCount = idCount;
    return true;
  } catch (const std::exception& error) {
    // Failures are logged to the console and reported by the false return, rather than passed on
    // to the caller.
    LogWarn(std::string("設定ファイルを保存できませんでした。 ") + error.what());
  } catch (...) {
    LogWarn("設定ファイルを保存できませんでした。");
  }
  return false;
}

void TOptionContainer::SaveAndNotify() {
  // Listeners are notified whether or not Save succeeded.
  Save();
  OptionModel.Notify();
}

// Cycle is in milliseconds with a floor of one minute: 30000 becomes 60000, and 300000 stays.
void TOptionContainer::SetCycle(int milliseconds) { cycle_ = milliseconds < 60000 ? 60000 : milliseconds; }

void TOptionContainer::SetAutoHideAlertWindowTime(int seconds) {
  // Zero or negative seconds fall back to 10, the key's default.
  autoHideAlertWindowTime_ = seconds <= 0 ? 10 : seconds;
}

// A cycle under one minute becomes 1.
void TOptionContainer::SetFootprintLogCycle(int minutes) { footprintLogCycle_ = minutes < 1 ? 1 : minutes; }

// Only 0 and 1 are kept; any other value becomes 0, the key's default.
void TOptionContainer::SetWindowColor(int color) { windowColor_ = (color == 0 || color == 1) ? color : 0; }

int TOptionContainer::GetCheckCommunityID(int index) const noexcept {
  // Out-of-range indexes read as 0, which Save treats as the end of the list.
  if (index < 0 || index >= static_cast<int>(ListCheckCommunityID.size())) return 0;
  return ListCheckCommunityID[static_cast<std::size_t>(index)];
}

void TOptionContainer::SetCheckCommunityID(int index, int id) {
  if (index < 0) return;
  // Growing pads skipped slots with 0, so setting index 3 on an empty list gives 0, 0, 0, id. A
  // negative index is ignored.
  if (static_cast<std::size_t>(index) >= ListCheckCommunityID.size()) {
    ListCheckCommunityID.resize(static_cast<std::size_t>(index) + 1, 0);
  }
  ListCheckCommunityID[static_cast<std::size_t>(index)] = id;
}

void TOptionContainer::LoadMyJubos() { jubo::UserTable::ReadAll(MyJubos, true); }

void TOptionContainer::SaveMyJubos() { jubo::UserTable::StoreAll(MyJubos); }

void TOptionContainer::LoadCommunities() { jubo::MyCommunityTable::ReadAll(Communities, true); }

void TOptionContainer::UpdateCommunities() { jubo::MyCommunityTable::StoreAll(Communities); }
