// The program killed with SIGKILL at random moments, again and again, and started anew after
// every kill: during its start-up (database purge and compaction), the visitor read and its
// store, the community post scan and its topic-log store, the home-page check, the reads and
// cache stores that follow it, and the acknowledgement saves. After every kill the settings
// file must read whole and hold what was last saved, the database must pass its integrity
// check, and the next run must alert nothing that the settings file held as acknowledged.
//
// The real executable runs against the stand-in site (in-process, one per lane, so that its
// request log tells what a kill interrupted) with the demo account, a new item every two
// seconds, the shortest cycles, and the popup hiding after one second and acknowledging as it
// hides. Alerts are seen in the monthly text log: the first check of a run writes there what
// is new since the acknowledgement that the run started from, found by the same comparison
// as the alert's (a run never lasts a check cycle, so it makes one check at most).
//
// Beside it, the diary backup's write is killed the same way, in a small program that writes
// backups as the diary editor does: after every kill each backup must be whole, and the next
// backup must take the first number that no backup holds.
//
// Only the moments of the kills are random: the seed is printed, and JUBO_CRASH_SEED repeats
// the same moments. What is checked holds wherever a kill lands; the waits for what must
// happen have minutes of patience.
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "state/PasswordCipher.h"
#include "state/StoredAccount.h"
#include "tests/FileText.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/ProgramProcess.h"
#include "tests/backupwriter/BackupWriter.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/Site.h"
#include "tools/standin/Ticker.h"
#include "windows/DiaryBackup.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLanes = 3;                  // programs killed side by side, each on its own folder
constexpr int kRandomKillsPerLane = 17;    // 51 kills at random moments in all
constexpr auto kNewItemEvery = 2s;
constexpr auto kPatience = 180s;           // for what must happen, on a loaded machine too
constexpr auto kKillWindowMargin = 1500ms; // kills land up to this long after a first check's save

constexpr const char* kEmail = "crash@example.com";
constexpr const char* kPassword = "kill-9-proof";

// The settings of every lane: the shortest cycles, every alert that the settings file
// acknowledges on, the text log, and a popup that acknowledges as it hides after a second.
const std::pair<const char*, int> kConfig[] = {
    {"Cycle", 60000},
    {"FootprintLogCycle", 1},
    {"EnableLoggingFootprint", 1},
    {"EnableOutputLogs", 1},
    {"EnableAlertDiary", 1},
    {"EnableAlertDiaryRes", 1},
    {"EnableAlertCommunity", 1},
    {"EnableListCommunity", 1},
    {"EnableAlertFootprint", 1},
    {"EnableListFootprint", 1},
    {"EnablePopupReceiveMessage", 0},
    {"EnableShowAlertWindow", 1},
    {"EnableAutoHideAlertWindow", 1},
    {"AutoHideAlertWindowTime", 1},
    {"EnableAppeaseWithAlertWindow", 1},
    {"EnableOpenInstantJuboWithRun", 0},
    {"EnableAlertSound", 0},
};

const char* const kIdSections[] = {"Diary", "Review", "Movie"};
const char* const kPairSections[] = {"Community", "Event", "Enquete", "DiaryResRes"};

std::string Key(const char* name, int n) { return name + std::to_string(n); }

std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  platform::DecodeCodePage(platform::kCodePageUtf8, utf8, wide);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  std::string utf8;
  platform::EncodeCodePage(platform::kCodePageUtf8, wide, utf8);
  return utf8;
}

// What a settings file holds as acknowledged, of what the home-page check alerts.
struct Acknowledged {
  std::set<int> diaries;
  std::set<std::pair<int, int>> diaryComments;  // diary id, comment count
};

// The alert lines of a run's first check: friends' diaries by id, commented diaries by id and count.
struct Alerted {
  std::vector<int> diaries;
  std::vector<std::pair<int, int>> diaryComments;
};

// The complete lines that the monthly text logs gained since the last call, decoded.
class TextLogReader {
 public:
  explicit TextLogReader(fs::path folder) : folder_(std::move(folder)) {}

  // False, with the lines read so far, when a line is not CP932.
  bool NewLines(std::vector<std::wstring>& lines) {
    std::error_code error;
    bool readable = true;
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
      const std::string text = testing_support::FileText(entry->path());
      std::size_t& done = read_[entry->path()];
      const std::size_t whole = text.rfind('\n');
      if (whole == std::string::npos || whole + 1 <= done) continue;
      for (std::size_t start = done; start <= whole;) {
        const std::size_t end = text.find('\n', start);
        std::wstring line;
        if (platform::DecodeCodePage(platform::kCodePageShiftJis, std::string_view(text).substr(start, end - start),
                                     line)) {
          lines.push_back(line);
        } else {
          readable = false;
        }
        start = end + 1;
      }
      done = whole + 1;
    }
    return readable;
  }

 private:
  fs::path folder_;
  std::map<fs::path, std::size_t> read_;
};

// The files created in a folder, as the kernel reports them.
class FolderWatch {
 public:
  explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Waits up to timeout for files to be created; their names.
  std::vector<std::string> Created(std::chrono::milliseconds timeout) {
    std::vector<std::string> names;
    pollfd ready{fd_, POLLIN, 0};
    if (fd_ < 0 || ::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) names.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names;
  }

 private:
  int fd_;
};

// "PRAGMA integrity_check" of the database, its rows joined; a hot journal is rolled back first,
// as the program's next start would.
std::string IntegrityOf(const fs::path& database) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::string error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return error;
  }
  sqlite3_busy_timeout(db, 10000);
  std::string answer;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
    answer = sqlite3_errmsg(db);
  } else {
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      if (!answer.empty()) answer += "; ";
      answer += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    if (step != SQLITE_DONE) answer += std::string(answer.empty() ? "" : "; ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return answer;
}

// What the kills hit and what the runs did, for the report.
struct Tally {
  std::map<std::string, int> phases;
  int randomKills = 0;
  int checksSeen = 0;           // runs whose check reached the text log
  int alertLines = 0;           // diary alerts seen
  int savesBetweenKills = 0;    // runs that changed the settings file
  int savesCutShort = 0;        // kills that left a temporary settings file
  int transactionsCutShort = 0; // kills that left a database journal
  std::vector<std::string> failures;
};

class Lane {
 public:
  Lane(int number, std::uint32_t seed, fs::path home)
      : number_(number),
        random_(seed),
        home_(CreatedFolder(std::move(home))),
        watch_(home_),
        textLog_(home_ / "jalogs") {}

  void Run() {
    try {
      KillAgainAndAgain();
    } catch (const std::exception& error) {
      Fail(std::string("the test ended by an exception: ") + error.what());
    }
  }

  const Tally& Result() const { return tally_; }

 private:
  void KillAgainAndAgain() {
    site_.WithModel([](standin::Model& model) {
      model.email = kEmail;
      model.password = kPassword;
      standin::SeedDemoAccount(model);
    });
    host_ = "127.0.0.1:" + std::to_string(site_.Start());
    WriteSettings();
    ticker_.emplace(kNewItemEvery,
                    [this] { site_.WithModel([](standin::Model& model) { standin::AdvanceDemoAccount(model); }); });

    // The first run goes on until its home-page check has been acknowledged and saved; the
    // kills then land anywhere up to a little after that moment.
    const auto start = Clock::now();
    if (!RunUntil("the first check's acknowledgement", [&] { return SavedDiary() != 0; })) return;
    const auto killWindow = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start) +
                            std::chrono::duration_cast<std::chrono::milliseconds>(kKillWindowMargin);
    AfterKill("after the first check (not random)");

    // A kill comes at a random moment after the start (soon, during the start-up, or at any
    // time up to a little after the first check's save), after the request of one of the pages
    // whose results the program stores (visitors, community posts, the home page and what
    // follows it: the popup acknowledges a second later), or within moments of a database
    // journal or a temporary settings file being created, so that the short stores and saves
    // are hit too. An anchor that does not come within the kill window: a kill at its end.
    const Anchor kAnchors[] = {{Anchor::Start, "", 400ms},
                               {Anchor::Start, "", killWindow},
                               {Anchor::Page, "/show_log.pl", 400ms},
                               {Anchor::Page, "/new_bbs.pl", 400ms},
                               {Anchor::Page, "/home.pl", 1600ms},
                               {Anchor::File, "juboalert.db-journal", 3ms, 5},  // start-up tidying, then stores
                               {Anchor::File, ".JuboAlert.ini.", 2ms}};
    std::uniform_int_distribution<std::size_t> anchor(0, std::size(kAnchors) - 1);
    for (int kill = 0; kill < kRandomKillsPerLane && tally_.failures.empty(); ++kill) {
      const Anchor& chosen = kAnchors[anchor(random_)];
      const int occurrence = std::uniform_int_distribution<int>(1, chosen.occurrences)(random_);
      const auto delay = std::chrono::microseconds(
          std::uniform_int_distribution<long>(0, std::chrono::microseconds(chosen.window).count())(random_));
      StartProgram();
      const std::optional<std::string> phase = KillAt(chosen, occurrence, delay, killWindow);
      if (!phase) return;
      ++tally_.randomKills;
      AfterKill(*phase);
    }
    if (tally_.failures.empty()) CheckAcknowledgementsAcrossARestart();
  }

  // With no new item in between, one new diary and one new comment arrive before each of two
  // runs, and each run goes on until it has saved them as acknowledged: the second run must
  // alert those two and nothing that the first one acknowledged, though all of it is still on
  // the home page.
  void CheckAcknowledgementsAcrossARestart() {
    ticker_->Stop();
    for (int run = 0; run < 2; ++run) {
      int newestDiary = 0;
      std::pair<int, int> newestComment;
      site_.WithModel([&](standin::Model& model) {
        standin::AdvanceDemoAccount(model);
        newestDiary = model.Part<standin::FriendDiaries>().entries.front().id;
        const standin::CommentedDiary& top = model.Part<standin::CommentedDiaries>().entries.front();
        newestComment = {top.id, top.commentCount};
      });
      const std::string what = "the acknowledgement of diary " + std::to_string(newestDiary);
      if (!RunUntil(what, [&] { return SavedDiary() == newestDiary; })) return;
      const std::optional<Alerted> alerted = AfterKill("after an acknowledgement (not random)");
      if (run == 1 && alerted &&
          (alerted->diaries != std::vector<int>{newestDiary} ||
           alerted->diaryComments != std::vector<std::pair<int, int>>{newestComment})) {
        Fail("the run after an acknowledgement alerted " + std::to_string(alerted->diaries.size()) + " diaries and " +
             std::to_string(alerted->diaryComments.size()) + " commented diaries, not just the newest of each");
      }
    }
    for (const auto& entry : fs::directory_iterator(home_)) {
      if (IsTemporarySettingsFile(entry.path())) Fail("a temporary settings file stays: " + entry.path().string());
    }
  }

  void WriteSettings() {
    platform::TIniFile ini(Settings());
    WriteStoredAccount(ini, kEmail, kPassword);
    for (const auto& [key, value] : kConfig) ini.WriteInteger("Config", key, value);
    ini.UpdateFile();
    seededText_ = testing_support::FileText(Settings());
    savedText_ = seededText_;
  }

  static fs::path CreatedFolder(fs::path folder) {
    fs::create_directory(folder);
    return folder;
  }

  fs::path Settings() const { return home_ / "JuboAlert.ini"; }
  fs::path ProgramLogFile() const { return home_.parent_path() / ("program" + std::to_string(number_) + ".log"); }
  fs::path Database() const { return home_ / "juboalert.db"; }

  static bool IsTemporarySettingsFile(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.size() == std::string(".JuboAlert.ini.XXXXXX").size() && name.starts_with(".JuboAlert.ini.");
  }

  void StartProgram() {
    site_.ClearRequests();
    watch_.Created(0ms);  // what the runs before created
    // The shop thread, started once the profile and communities are known, asks this site too:
    // nothing leaves the machine.
    program_.emplace(home_, testing_support::ProgramProcess::Environment{{"JUBO_SERVICE_HOST", host_},
                                                                       {"JUBO_SHOP_HOST", host_}},
                     ProgramLogFile());
    if (!program_->Started()) Fail("the program did not start");
  }

  // Starts the program and kills it once done() holds; false (and a failure) when it never does.
  bool RunUntil(const std::string& what, const std::function<bool()>& done) {
    StartProgram();
    const auto end = Clock::now() + kPatience;
    while (!done()) {
      if (!program_->Running()) {
        Fail("the program ended by itself before " + what + ProgramLog());
        return false;
      }
      if (Clock::now() >= end) {
        program_->Kill();
        Fail("no " + what + " within " + std::to_string(kPatience.count()) + " s" + ProgramLog());
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    program_->Kill();
    return true;
  }

  // The first acknowledged friend's diary in the settings file, 0 for none.
  int SavedDiary() const {
    try {
      return platform::TIniFile(Settings()).ReadInteger("Diary", "ID1", 0);
    } catch (const std::exception&) {
      return 0;
    }
  }

  // What a kill follows: the start, the request of a page, or the creation of a file (by the
  // start of its name) in the program folder.
  struct Anchor {
    enum Kind { Start, Page, File } kind;
    std::string name;
    std::chrono::milliseconds window;  // the kill comes up to this long after it
    int occurrences = 1;               // after the first to this one of its kind
  };

  // Kills the program delay after the anchor's occurrence (at the end of the kill window when
  // it has not come by then), noting meanwhile when each of its requests arrived; what the kill
  // interrupted, by the last page asked for and the time since. None (and a failure) when the
  // program ends by itself.
  std::optional<std::string> KillAt(const Anchor& anchor, int occurrence, std::chrono::microseconds delay,
                                    std::chrono::milliseconds killWindow) {
    const auto start = Clock::now();
    std::optional<Clock::time_point> killAt;
    if (anchor.kind == Anchor::Start) killAt = start + delay;
    int occurred = 0;
    const auto anchorCame = [&](Anchor::Kind kind, const std::string& name) {
      return !killAt && anchor.kind == kind && name.starts_with(anchor.name) && ++occurred == occurrence;
    };
    std::size_t seen = 0;
    std::string lastPath;
    Clock::time_point lastArrival = start;
    for (;;) {
      const auto now = Clock::now();
      for (const std::string& created : watch_.Created(0ms)) {
        if (anchorCame(Anchor::File, created)) killAt = now + delay;
      }
      const std::vector<standin::Request> requests = site_.Requests();
      for (; seen < requests.size(); ++seen) {
        if (!kPhases.contains(requests[seen].path)) continue;  // the shop's requests
        lastPath = requests[seen].path;
        lastArrival = now;
        if (anchorCame(Anchor::Page, lastPath)) killAt = now + delay;
      }
      if (!killAt && now - start >= killWindow) killAt = now;
      if (killAt && now >= *killAt) break;
      if (!program_->Running()) {
        Fail("the program ended by itself" + ProgramLog());
        return std::nullopt;
      }
      // Waiting for a file, the kill must follow its creation at once; else every 2 ms will do.
      if (anchor.kind == Anchor::File && !killAt) {
        for (const std::string& created : watch_.Created(2ms)) {
          if (anchorCame(Anchor::File, created)) killAt = Clock::now() + delay;
        }
      } else if (!killAt || *killAt - Clock::now() > 2ms) {
        std::this_thread::sleep_for(2ms);
      }
    }
    program_->Kill();
    if (lastPath.empty()) return "start-up (before the first request)";
    const auto since = Clock::now() - lastArrival;
    return kPhases.at(lastPath) + (since < 50ms    ? ", within 50 ms of its request"
                                   : since < 300ms ? ", 50-300 ms after its request"
                                                   : ", over 300 ms after its request");
  }

  // The pages of the service, by what the program does with them.
  static inline const std::map<std::string, std::string> kPhases = {
      {"/show_log.pl", "visitor read and store"},
      {"/login.pl", "login"},
      {"/new_bbs.pl", "community post scan and topic-log store"},
      {"/list_bbs.pl", "community post scan and topic-log store"},
      {"/home.pl", "home-page check, popup and acknowledgement"},
      {"/show_profile.pl", "reads after the check (profile)"},
      {"/list_friend_simple.pl", "reads after the check and cache stores (friends)"},
      {"/list_community.pl", "reads after the check and cache stores (communities)"},
  };

  void Fail(const std::string& what) { tally_.failures.push_back("lane " + std::to_string(number_) + ": " + what); }

  std::string ProgramLog() const {
    const std::string log = testing_support::FileText(ProgramLogFile());
    return "\nthe program's standard error ends:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  }

  // The checks after a kill; the alerts of the run that it ended, unless a check failed.
  std::optional<Alerted> AfterKill(std::string phase) {
    const std::size_t failuresBefore = tally_.failures.size();
    bool cutSave = false;
    for (const auto& entry : fs::directory_iterator(home_)) cutSave = cutSave || IsTemporarySettingsFile(entry.path());
    const bool cutTransaction = fs::exists(home_ / "juboalert.db-journal");

    const std::optional<Alerted> alerted = AlertsOfTheRun();
    if (alerted) {
      for (const int id : alerted->diaries) {
        if (acknowledged_.diaries.contains(id)) {
          Fail("diary " + std::to_string(id) + " alerted again, acknowledged in the settings file (" + phase + ")");
        }
      }
      for (const auto& pair : alerted->diaryComments) {
        if (acknowledged_.diaryComments.contains(pair)) {
          Fail("comments " + std::to_string(pair.first) + "/" + std::to_string(pair.second) +
               " alerted again, acknowledged in the settings file (" + phase + ")");
        }
      }
    }

    const std::string text = testing_support::FileText(Settings());
    if (text != savedText_) {
      ++tally_.savesBetweenKills;
      savedText_ = text;
      phase += ", after a settings save";
    }
    CheckSettings(text);

    if (fs::exists(Database())) {
      const std::string integrity = IntegrityOf(Database());
      if (integrity != "ok") Fail("integrity_check answered \"" + integrity + "\" (" + phase + ")");
    }

    if (cutSave) {
      ++tally_.savesCutShort;
      phase += ", a settings save cut short";
    }
    if (cutTransaction) {
      ++tally_.transactionsCutShort;
      phase += ", a database transaction cut short";
    }
    ++tally_.phases[phase];
    if (tally_.failures.size() != failuresBefore) return std::nullopt;
    return alerted;
  }

  // The settings file as the last save (or the test) wrote it, whole; its acknowledgements
  // are what the next run starts from.
  void CheckSettings(const std::string& text) {
    if (text.empty() || text.back() != '\n') {
      Fail("the settings file is cut short:\n" + text);
      return;
    }
    try {
      const platform::TIniFile ini(Settings());
      bool whole = ini.ReadString("Account", "Email", "") == kEmail &&
                   DecryptPassword(ini.ReadString("Account", "Number", "")) == kPassword;
      for (const auto& [key, value] : kConfig) whole = whole && ini.ReadInteger("Config", key, -1) == value;
      if (text != seededText_) {
        for (int n = 1; n <= 5; ++n) {
          for (const char* section : kIdSections) whole = whole && ini.ValueExists(section, Key("ID", n));
          for (const char* section : kPairSections) {
            whole = whole && ini.ValueExists(section, Key("ID", n)) && ini.ValueExists(section, Key("Count", n));
          }
        }
      }
      if (!whole) {
        Fail("the settings file lost settings or acknowledgements:\n" + text);
        return;
      }
      acknowledged_ = {};
      for (int n = 1; n <= 5; ++n) {
        if (const int id = ini.ReadInteger("Diary", Key("ID", n), 0)) acknowledged_.diaries.insert(id);
        const int id = ini.ReadInteger("DiaryResRes", Key("ID", n), 0);
        if (id) acknowledged_.diaryComments.insert({id, ini.ReadInteger("DiaryResRes", Key("Count", n), 0)});
      }
    } catch (const std::exception& error) {
      Fail(std::string("the settings file does not read: ") + error.what());
    }
  }

  // The friends' diaries and commented diaries of the run's text log lines, by id.
  std::optional<Alerted> AlertsOfTheRun() {
    site_.WithModel([&](standin::Model& model) {
      for (const auto& diary : model.Part<standin::FriendDiaries>().entries) diaryIds_[Wide(diary.title)] = diary.id;
      for (const auto& diary : model.Part<standin::CommentedDiaries>().entries) {
        commentedIds_[Wide(diary.title)] = diary.id;
      }
    });
    std::vector<std::wstring> lines;
    if (!textLog_.NewLines(lines)) Fail("a line of the text log is not CP932");
    if (!lines.empty()) ++tally_.checksSeen;

    static const std::wstring kDiaryLabel = L" マイジュボ最新日記 : ";
    static const std::wstring kCommentLabel = L" 日記コメント記入履歴 : ";
    Alerted alerted;
    for (const std::wstring& line : lines) {
      // "<time><label>M月D日 <title>(<name>)", or "... <title>(<count>) (<name>)" for comments.
      const bool diary = line.find(kDiaryLabel) != std::wstring::npos;
      const bool comment = line.find(kCommentLabel) != std::wstring::npos;
      if (!diary && !comment) continue;
      const std::size_t date = line.find(L"日 ", line.find(diary ? kDiaryLabel : kCommentLabel));
      std::wstring item = date == std::wstring::npos ? std::wstring() : line.substr(date + 2);
      std::optional<int> count;
      if (comment) {
        item = item.substr(0, item.rfind(L" ("));
        const std::size_t open = item.rfind(L'(');
        if (open != std::wstring::npos) count = std::wcstol(item.c_str() + open + 1, nullptr, 10);
        item = item.substr(0, open);
      } else {
        item = item.substr(0, item.rfind(L'('));
      }
      const auto& ids = diary ? diaryIds_ : commentedIds_;
      const auto found = ids.find(item);
      if (found == ids.end() || (comment && !count)) {
        Fail("a text log line names nothing of the site: " + Utf8(line));
        continue;
      }
      if (diary) {
        alerted.diaries.push_back(found->second);
        ++tally_.alertLines;
      } else {
        alerted.diaryComments.push_back({found->second, *count});
      }
    }
    return alerted;
  }

  const int number_;
  std::mt19937 random_;
  const fs::path home_;
  FolderWatch watch_;
  standin::Site site_;
  std::optional<standin::Ticker> ticker_;
  std::string host_;
  std::optional<testing_support::ProgramProcess> program_;
  TextLogReader textLog_;
  std::string seededText_;
  std::string savedText_;
  Acknowledged acknowledged_;  // as the settings file held it after the last kill
  // Every diary the site has shown, by its title (unique on the site): the text log names them so.
  std::map<std::wstring, int> diaryIds_;
  std::map<std::wstring, int> commentedIds_;
  Tally tally_;
};

// The seed of the kill moments, printed: JUBO_CRASH_SEED repeats them.
std::uint32_t KillSeed() {
  std::uint32_t seed = std::random_device()();
  if (const char* given = std::getenv("JUBO_CRASH_SEED")) {
    seed = static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
  }
  std::printf("kill moments from seed %u (JUBO_CRASH_SEED=%u repeats them)\n", seed, seed);
  std::fflush(stdout);
  return seed;
}

TEST(KillAtRandom, SettingsDatabaseAndAcknowledgementsSurviveEveryKill) {
  const std::uint32_t seed = KillSeed();

  testing_support::TemporaryFolder folder;
  std::vector<std::unique_ptr<Lane>> lanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    const std::uint32_t laneSeed = seed + static_cast<std::uint32_t>(lane);
    lanes.push_back(std::make_unique<Lane>(lane, laneSeed, folder / ("home" + std::to_string(lane))));
  }
  {
    std::vector<std::jthread> threads;
    for (auto& lane : lanes) threads.emplace_back([&lane] { lane->Run(); });
  }

  Tally all;
  for (const auto& lane : lanes) {
    const Tally& tally = lane->Result();
    for (const auto& [phase, count] : tally.phases) all.phases[phase] += count;
    all.randomKills += tally.randomKills;
    all.checksSeen += tally.checksSeen;
    all.alertLines += tally.alertLines;
    all.savesBetweenKills += tally.savesBetweenKills;
    all.savesCutShort += tally.savesCutShort;
    all.transactionsCutShort += tally.transactionsCutShort;
    all.failures.insert(all.failures.end(), tally.failures.begin(), tally.failures.end());
  }
  std::printf("%d kills at random moments; %d runs reached the text log with %d diary alerts; %d runs saved the "
              "settings; %d kills cut a settings save short, %d a database transaction\n",
              all.randomKills, all.checksSeen, all.alertLines, all.savesBetweenKills, all.savesCutShort,
              all.transactionsCutShort);
  for (const auto& [phase, count] : all.phases) std::printf("%4d  %s\n", count, phase.c_str());
  std::fflush(stdout);

  for (const std::string& failure : all.failures) ADD_FAILURE() << failure;
  EXPECT_GE(all.randomKills, 50);
}

// The backup writer killed up to kBackupKillWindow after the creation of a file in "jadiary"
// (the first to the last that one run makes), again and again on the same folder. Each run
// writes two backups of a body long enough for a kill to land inside the writing of its bytes.
TEST(KillAtRandom, DiaryBackupsAreWholeOrAbsentAfterEveryKill) {
  constexpr int kKills = 30;
  constexpr int kBackupsPerRun = 2;
  constexpr std::size_t kBodySize = 1 << 20;
  constexpr auto kBackupKillWindow = 4ms;
  // Each backup of a run creates its temporary file and then its name.
  constexpr int kCreationsPerRun = 2 * kBackupsPerRun;

  std::mt19937 random(KillSeed());
  testing_support::TemporaryFolder folder;
  const fs::path home = folder / "home";
  const fs::path backups = home / "jadiary";
  fs::create_directories(backups);
  FolderWatch watch(backups);
  const BackupWriterEntry entry(kBodySize);
  const std::string whole =
      windows::DiaryBackupContent(kBackupDay.year, kBackupDay.month, kBackupDay.day, entry.title, entry.body);
  char day[16];
  std::snprintf(day, sizeof day, "%04d%02d%02d", kBackupDay.year, kBackupDay.month, kBackupDay.day);
  const std::regex backupName(std::string(day) + "([0-9]{4})\\.xml");

  int kills = 0;
  int killsInsideAWrite = 0;  // kills that left a temporary file
  std::set<std::string> temporaries;
  std::set<std::string> wholeBackups;  // read once: nothing writes over a backup
  for (int kill = 0; kill < kKills && !testing::Test::HasFailure(); ++kill, ++kills) {
    const int occurrence = std::uniform_int_distribution<int>(1, kCreationsPerRun)(random);
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
        0, std::chrono::microseconds(kBackupKillWindow).count())(random));
    watch.Created(0ms);  // what the runs before created
    testing_support::ProgramProcess writer(
        home, {}, folder / "writer.log",
        {JUBO_BACKUP_WRITER_EXECUTABLE, std::to_string(kBackupsPerRun), std::to_string(kBodySize)});
    ASSERT_TRUE(writer.Started());
    // Until the chosen creation, or the writer's end when it comes first.
    const auto end = Clock::now() + kPatience;
    std::optional<Clock::time_point> killAt;
    for (int created = 0; !killAt && writer.Running();) {
      created += static_cast<int>(watch.Created(2ms).size());
      if (created >= occurrence) killAt = Clock::now() + delay;
      ASSERT_LT(Clock::now(), end) << "the backup writer made no file within " << kPatience.count() << " s";
    }
    while (killAt && Clock::now() < *killAt) {
    }
    writer.Kill();

    std::set<int> numbers;
    for (const auto& file : fs::directory_iterator(backups)) {
      const std::string name = file.path().filename().string();
      std::smatch number;
      if (name.starts_with(".")) {
        if (temporaries.insert(name).second) ++killsInsideAWrite;
      } else if (std::regex_match(name, number, backupName)) {
        numbers.insert(std::stoi(number[1].str()));
        if (wholeBackups.contains(name)) continue;
        const std::string text = testing_support::FileText(file.path());
        EXPECT_EQ(text.size(), whole.size()) << name << " is not whole after kill " << kill;
        EXPECT_TRUE(text == whole) << name << " does not hold the entry after kill " << kill;
        if (text == whole) wholeBackups.insert(name);
      } else {
        ADD_FAILURE() << "an unexpected file in jadiary: " << name;
      }
    }
    // The first free number is taken each time: the numbers run from 0 without a gap.
    EXPECT_TRUE(numbers.empty() || (*numbers.begin() == 0 && *numbers.rbegin() + 1 == static_cast<int>(numbers.size())))
        << "the backup numbers have a gap after kill " << kill;
  }
  std::printf("%d kills of the backup writer; %zu whole backups; %d kills left a temporary file\n", kills,
              wholeBackups.size(), killsInsideAWrite);
}

}  // namespace
