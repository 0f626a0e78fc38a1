/*
 * Tests how the option container reads, corrects and writes the program's INI settings file. Each
 * test starts the program through the fixture on its own settings folder, changes options, calls
 * Save, and then checks the file with a separate TIniFile or as raw text. Restart ends the running
 * program and starts it again on the same folder, so values are checked after a round trip through
 * disk. Tests that seed a file call WriteSettings before StartProgram, and OptionContainer and
 * Form_Alert are used only after the program has started.
 */
#include "state/OptionContainerUnit.h"

#include "platform/IniFile.h"
#include "tests/app/ProgramFixture.h"
#include "windows/InfoUnit.h"

#include <QGuiApplication>
#include <QScreen>

#include <csignal>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class OptionContainerTest : public testsupport::ProgramTest {
 protected:
  // Starts the program anew on the same folder, as the next run would.
  void Restart() {
    // Resetting first ends the old program before the new one reads the file, so the new run sees
    // only what the last Save put on disk.
    program.reset();
    StartProgram();
  }

  // A new reader on each call, so it reflects the file as it is now rather than as of an earlier
  // save.
  platform::TIniFile File() const { return platform::TIniFile(SettingsFile()); }

  // Gives 0 when stat fails, for example when the file is missing; a changed inode shows the file
  // was replaced by a new one rather than rewritten in place.
  ino_t Inode() const {
    struct stat info {};
    return ::stat(SettingsFile().c_str(), &info) == 0 ? info.st_ino : 0;
  }
};

// Every key of a first save, in order; the decoy stands as DECOY.
const char* const kFirstSave =
    "[Account]\nEmail=\nPassword=DECOY\nNumber=\n"
    "[Config]\nCycle=300000\nEnableAlertMessage=1\nEnableAlertComment=1\nEnableAlertAlbumComment=1\n"
    "EnableAlertDiary=1\nEnableAlertCommunity=0\nEnableAlertDiaryRes=1\nEnableAlertMovieComment=1\n"
    "EnableAlertFootprint=0\nEnablePopupReceiveMessage=1\nEnableSealReceiveMessage=1\nEnableListDiary=1\n"
    "EnableListDiaryComment=1\nEnableListCommunity=0\nEnableListFootprint=0\nEnableNotifyCommunityForID=0\n"
    "HotKeyCodeForInstant=0\nInstantJuboWindowsLeft=0\nInstantJuboWindowsTop=0\nInstantJuboWindowsWidth=0\n"
    "InstantJuboWindowsHeight=0\nEnableShowAlertWindow=1\nEnableAutoHideAlertWindow=0\nAutoHideAlertWindowTime=10\n"
    "EnableMoveFocusToAlertWindow=0\nEnableAppeaseWithAlertWindow=0\nEnableAlertWindowKey=0\nAlertSoundFileName=\n"
    "EnableAlertSound=0\nUseDefaultBrowser=1\nCustomBrowserPath=\nTrayIconDBClickBehavior=3\n"
    "EnableOpenInstantJuboWithRun=1\nEnableShowAlwaysTopInstantJubo=0\nEnableOutputLogs=0\nFootprintLogCycle=60\n"
    "EnableLoggingFootprint=1\nEnableAmazonSyncProfile=1\nEnableAmazonSyncCommunities=1\nWindowColor=0\n"
    "MessengerWindowWidth=0\nMessengerWindowHeight=0\nListCheckCommunityID0=0\n"
    "[Diary]\nID1=0\nID2=0\nID3=0\nID4=0\nID5=0\n"
    "[Community]\nID1=0\nCount1=0\nID2=0\nCount2=0\nID3=0\nCount3=0\nID4=0\nCount4=0\nID5=0\nCount5=0\n"
    "[Event]\nID1=0\nCount1=0\nID2=0\nCount2=0\nID3=0\nCount3=0\nID4=0\nCount4=0\nID5=0\nCount5=0\n"
    "[Enquete]\nID1=0\nCount1=0\nID2=0\nCount2=0\nID3=0\nCount3=0\nID4=0\nCount4=0\nID5=0\nCount5=0\n"
    "[DiaryResRes]\nID1=0\nCount1=0\nID2=0\nCount2=0\nID3=0\nCount3=0\nID4=0\nCount4=0\nID5=0\nCount5=0\n"
    "[Review]\nID1=0\nID2=0\nID3=0\nID4=0\nID5=0\n"
    "[Movie]\nID1=0\nID2=0\nID3=0\nID4=0\nID5=0\n";

TEST_F(OptionContainerTest, AMissingFileGivesTheDefaultsAndTheFirstSaveWritesEveryKeyInOrder) {
  StartProgram();
  // Starting with no file does not create one; only Save writes it.
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  EXPECT_EQ(OptionContainer->Cycle(), 300000);
  EXPECT_EQ(OptionContainer->FootprintLogCycle(), 60);
  EXPECT_TRUE(OptionContainer->EnableLoggingFootprint);
  EXPECT_TRUE(OptionContainer->Email.empty());
  EXPECT_TRUE(OptionContainer->Password.empty());
  EXPECT_TRUE(OptionContainer->ListCheckCommunityID.empty());

  ASSERT_TRUE(OptionContainer->Save());
  const std::string text = SettingsText();
  // The test does not fix the decoy's value, only its shape of seven characters from 0 to y, so it
  // is matched by pattern and replaced by DECOY before the whole text is compared.
  const std::regex decoy("Password=[0-y]{7}\n");
  EXPECT_TRUE(std::regex_search(text, decoy));
  // The instant window has placed itself (the top right corner of the desktop) and holds
  // its place in the settings.
  const int left = QGuiApplication::primaryScreen()->virtualGeometry().width() - 258;
  // Example: on a desktop 1920 wide, left is 1920 - 258 = 1662, so the 258-wide window's right
  // edge meets the desktop's right edge.
  const std::string place = "InstantJuboWindowsLeft=" + std::to_string(left) +
                            "\nInstantJuboWindowsTop=0\nInstantJuboWindowsWidth=258\nInstantJuboWindowsHeight=503\n";
  // The expected first save differs from kFirstSave only in these four keys, which are swapped for
  // the window's actual place.
  const std::string firstSave = std::regex_replace(
      kFirstSave, std::regex("InstantJuboWindowsLeft=0\nInstantJuboWindowsTop=0\nInstantJuboWindowsWidth=0\n"
                             "InstantJuboWindowsHeight=0\n"),
      place);
  EXPECT_EQ(std::regex_replace(text, decoy, "Password=DECOY\n"), firstSave);
  // Only the owner may read or write the file, which holds the enciphered password.
  EXPECT_EQ(std::filesystem::status(SettingsFile()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// One load case: the single Config line written, the getter to call, and the value it must return
// once loaded.
struct RangeCase {
  const char* line;
  // A pointer to a const noexcept getter, so one case type covers every corrected setting.
  int (TOptionContainer::*get)() const noexcept;
  int expected;
};

class SettingRangeTest : public OptionContainerTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(SettingRangeTest, OutOfRangeValuesAreCorrectedOnLoad) {
  WriteSettings(std::string("[Config]\n") + GetParam().line + "\n");
  StartProgram();
  EXPECT_EQ((OptionContainer->*GetParam().get)(), GetParam().expected);
}

using T = TOptionContainer;
// The corrections differ by key: Cycle below 60000 is raised to 60000 and an unparsable value
// falls back to the 300000 default; AutoHideAlertWindowTime of 0 or less falls back to 10 rather
// than to 1; FootprintLogCycle 0 is raised to 1; WindowColor outside 0 to 1 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRangeTest,
    testing::Values(RangeCase{"Cycle=30000", &T::Cycle, 60000}, RangeCase{"Cycle=60000", &T::Cycle, 60000},
                    RangeCase{"Cycle=600000", &T::Cycle, 600000}, RangeCase{"Cycle=5 minutes", &T::Cycle, 300000},
                    RangeCase{"AutoHideAlertWindowTime=0", &T::AutoHideAlertWindowTime, 10},
                    RangeCase{"AutoHideAlertWindowTime=-3", &T::AutoHideAlertWindowTime, 10},
                    RangeCase{"AutoHideAlertWindowTime=1", &T::AutoHideAlertWindowTime, 1},
                    RangeCase{"FootprintLogCycle=0", &T::FootprintLogCycle, 1},
                    RangeCase{"FootprintLogCycle=15", &T::FootprintLogCycle, 15},
                    RangeCase{"WindowColor=2", &T::WindowColor, 0}, RangeCase{"WindowColor=-1", &T::WindowColor, 0},
                    RangeCase{"WindowColor=1", &T::WindowColor, 1}));

TEST_F(OptionContainerTest, FlagsAreAnyNumberButZeroAndUncheckedValuesStayAsRead) {
  // The lowercase [config] and enablealertmessage still take effect, so section and key names are
  // matched regardless of case.
  WriteSettings(
      "[config]\nenablealertmessage=0\nEnableAlertCommunity=7\nEnableAlertDiary=yes\nTrayIconDBClickBehavior=9\n"
      "HotKeyCodeForInstant=327745\nCustomBrowserPath=\"/opt/firefox/firefox\"\n");
  StartProgram();
  EXPECT_FALSE(OptionContainer->EnableAlertMessage);
  EXPECT_TRUE(OptionContainer->EnableAlertCommunity);
  EXPECT_TRUE(OptionContainer->EnableAlertDiary);  // not a number: the default
  // 9 is kept although the default is 3: this value is not range-checked.
  EXPECT_EQ(OptionContainer->TrayIconDBClickBehavior, 9);
  // 327745 equals 0x50041, that is 5 * 65536 + 0x41.
  EXPECT_EQ(OptionContainer->HotKeyCodeForInstant, 0x50041);
  // The surrounding quotes are stripped from the value.
  EXPECT_EQ(OptionContainer->CustomBrowserPath, "/opt/firefox/firefox");
}

TEST_F(OptionContainerTest, TheCommunityListEndsAtTheFirstZeroAndAShorterOneDeletesTheRest) {
  // Reading stops at ID1=0, so ID2=7 is never reached and the list has one entry.
  WriteSettings("[Config]\nListCheckCommunityID0=5\nListCheckCommunityID1=0\nListCheckCommunityID2=7\n");
  StartProgram();
  EXPECT_EQ(OptionContainer->GetCheckCommunityID(0), 5);
  EXPECT_EQ(OptionContainer->GetCheckCommunityID(1), 0);
  EXPECT_EQ(OptionContainer->CheckCommunityIDCount, 1);

  ASSERT_TRUE(OptionContainer->Save());
  EXPECT_EQ(File().ReadInteger("Config", "ListCheckCommunityID0", -1), 5);
  EXPECT_EQ(File().ReadInteger("Config", "ListCheckCommunityID1", -1), 0);
  EXPECT_EQ(File().ReadInteger("Config", "ListCheckCommunityID2", -1), 7);  // behind the end: kept, unread

  // Four nonzero IDs then a zero at index 4 make a list of four, saved with a terminating 0.
  for (int i = 0; i < 4; ++i) OptionContainer->SetCheckCommunityID(i, 100 + i);
  OptionContainer->SetCheckCommunityID(4, 0);
  ASSERT_TRUE(OptionContainer->Save());
  EXPECT_EQ(OptionContainer->CheckCommunityIDCount, 4);
  EXPECT_EQ(File().ReadInteger("Config", "ListCheckCommunityID3", -1), 103);
  EXPECT_EQ(File().ReadInteger("Config", "ListCheckCommunityID4", -1), 0);

  // Shrinking from four entries to two: ID2 becomes the terminating 0, and the keys ID3 and ID4
  // written by the earlier save are removed.
  OptionContainer->SetCheckCommunityID(0, 8);
  OptionContainer->SetCheckCommunityID(1, 9);
  OptionContainer->SetCheckCommunityID(2, 0);
  ASSERT_TRUE(OptionContainer->Save());
  const platform::TIniFile file = File();
  EXPECT_EQ(file.ReadInteger("Config", "ListCheckCommunityID1", -1), 9);
  EXPECT_EQ(file.ReadInteger("Config", "ListCheckCommunityID2", -1), 0);
  EXPECT_FALSE(file.ValueExists("Config", "ListCheckCommunityID3"));
  EXPECT_FALSE(file.ValueExists("Config", "ListCheckCommunityID4"));
  EXPECT_EQ(OptionContainer->CheckCommunityIDCount, 2);

  Restart();
  // The new run reads 8 and 9 and stops at ID2=0.
  EXPECT_EQ(OptionContainer->ListCheckCommunityID, (std::vector<int>{8, 9}));
}

TEST_F(OptionContainerTest, TheFirstFiveAcknowledgedItemsOfEachKindSurviveARestartAlbumsDoNot) {
  StartProgram();
  jubo::CHomeLog& log = Form_Alert->AcknowledgedHomeLog();
  // Cleared first so that only the entries set here are saved.
  log = {};
  // Seven diaries but only five keys are written: ID6 and ID7 are dropped.
  log.diaries = {1, 2, 3, 4, 5, 6, 7};
  log.topics = {{11, 3}, {12, 4}};
  log.events = {{21, 1}};
  log.diaryComments = {{31, 9}};
  log.albums = {41};
  log.movies = {51, 52};
  ASSERT_TRUE(OptionContainer->Save());
  const platform::TIniFile file = File();
  EXPECT_EQ(file.ReadInteger("Diary", "ID5", -1), 5);
  EXPECT_FALSE(file.ValueExists("Diary", "ID6"));
  EXPECT_EQ(file.ReadInteger("Community", "ID2", -1), 12);
  EXPECT_EQ(file.ReadInteger("Community", "Count2", -1), 4);
  EXPECT_EQ(file.ReadInteger("Community", "ID3", -1), 0);
  // Albums get no section, so they are neither saved nor restored.
  EXPECT_FALSE(file.SectionExists("Album"));

  Restart();
  const jubo::CHomeLog& restored = Form_Alert->AcknowledgedHomeLog();
  EXPECT_EQ(restored.diaries, (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(restored.topics.size(), 5u);
  EXPECT_EQ(restored.topics[1].id, 12);
  EXPECT_EQ(restored.topics[1].count, 4);
  EXPECT_EQ(restored.topics[2].id, 0);  // zeros too: the readers stop at the first
  EXPECT_EQ(restored.events[0].id, 21);
  EXPECT_EQ(restored.enquetes[0].id, 0);
  EXPECT_EQ(restored.diaryComments[0].count, 9);
  EXPECT_TRUE(restored.albums.empty());
  // A kind with no entries comes back as five zeros, one per saved key.
  EXPECT_EQ(restored.reviews, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(restored.movies, (std::vector<int>{51, 52, 0, 0, 0}));
  // The restored log also seeds the working log of the alerts.
  EXPECT_EQ(Form_Alert->Alerts().WorkingHomeLog().movies, restored.movies);
}

TEST_F(OptionContainerTest, UnknownSectionsKeysAndCommentsStayWhereTheyAre) {
  WriteSettings(
      "; written by hand\n[Account]\nEmail=a@example.com\nNickname=taro\n\n[Shop]\nKey=1\n[Config]\nCycle=120000\n");
  StartProgram();
  ASSERT_TRUE(OptionContainer->Save());
  const std::string text = SettingsText();
  // Nickname stays ahead of Password, so keys the container adds go after those already in the
  // section.
  EXPECT_TRUE(text.starts_with("; written by hand\n[Account]\nEmail=a@example.com\nNickname=taro\nPassword="));
  // The blank line, the unknown [Shop] section and its key keep their places.
  EXPECT_NE(text.find("\n\n[Shop]\nKey=1\n[Config]\nCycle=120000\n"), std::string::npos);
}

TEST_F(OptionContainerTest, ThePasswordIsStoredEncipheredTheSameEveryTime) {
  StartProgram();
  OptionContainer->Email = "taro@example.com";
  OptionContainer->Password = "パスワード8";
  ASSERT_TRUE(OptionContainer->Save());
  const std::string number = File().ReadString("Account", "Number", "");
  // Number holds the output of EncryptPassword, and the plain password appears nowhere in the
  // text.
  EXPECT_EQ(number, EncryptPassword("パスワード8"));
  EXPECT_EQ(SettingsText().find("パスワード"), std::string::npos);

  OptionContainer->SetCycle(120000);
  ASSERT_TRUE(OptionContainer->Save());
  // A later save after an unrelated change writes the same Number, so the same password always
  // gives the same stored text.
  EXPECT_EQ(File().ReadString("Account", "Number", ""), number);

  Restart();
  EXPECT_EQ(OptionContainer->Password, "パスワード8");
  OptionContainer->Password.clear();
  ASSERT_TRUE(OptionContainer->Save());
  // The default "-" tells a missing key apart from an empty one: clearing the password writes an
  // empty Number.
  EXPECT_EQ(File().ReadString("Account", "Number", "-"), "");
  Restart();
  EXPECT_EQ(OptionContainer->Password, "");
}

TEST_F(OptionContainerTest, TheFileIsWrittenOnlyWhenSomethingInItChanged) {
  StartProgram();
  ASSERT_TRUE(OptionContainer->Save());
  const ino_t first = Inode();
  const std::string text = SettingsText();
  ASSERT_TRUE(OptionContainer->Save());  // the same settings: not written, the decoy stays
  EXPECT_EQ(Inode(), first);
  EXPECT_EQ(SettingsText(), text);

  OptionContainer->EnableAlertSound = true;
  ASSERT_TRUE(OptionContainer->Save());
  EXPECT_NE(Inode(), first);  // replaced whole
  EXPECT_EQ(File().ReadInteger("Config", "EnableAlertSound", -1), 1);
}

// Writes of more than limit bytes fail half-way for this process while it lives.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
  // process; only the soft limit is lowered, so it can be raised back.
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = previous_;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Puts back both the limit and the earlier signal handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(OptionContainerTest, ASaveThatFailsHalfWayLeavesTheOldFileWholeAndIsLogged) {
  WriteAccountSettings();
  const std::string before = SettingsText();
  StartProgram();
  OptionContainer->SetCycle(600000);
  {
    const FileSizeLimit limit(before.size());  // the new file is longer than the old one
    // Save reports the failed write by returning false rather than throwing.
    EXPECT_FALSE(OptionContainer->Save());
  }
  // The old file is unchanged, because the new contents go to a separate file first.
  EXPECT_EQ(SettingsText(), before);
  EXPECT_EQ(OptionContainer->Cycle(), 600000);  // the settings in memory stay
  const std::vector<std::string> lines = ConsoleLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("Warn : 設定ファイルを保存できませんでした。 ")) << lines.back();
  // No log line, the warning included, may contain the password.
  for (const std::string& line : lines) EXPECT_EQ(line.find(testsupport::kPassword), std::string::npos) << line;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();  // no temporary file left
  }

  // Once the limit is lifted, the same settings save normally.
  ASSERT_TRUE(OptionContainer->Save());
  EXPECT_EQ(File().ReadInteger("Config", "Cycle", 0), 600000);
}

TEST_F(OptionContainerTest, ASettingsFileThatCannotBeReadStopsTheStart) {
  // A directory where the file should be makes reading fail.
  std::filesystem::create_directory(SettingsFile());
  EXPECT_THROW(StartProgram(), std::system_error);
  // The failed start leaves every global form and the container unset.
  EXPECT_EQ(Form_Alert, nullptr);
  EXPECT_EQ(OptionContainer, nullptr);
  EXPECT_EQ(Form_Info, nullptr);
}

}  // namespace
