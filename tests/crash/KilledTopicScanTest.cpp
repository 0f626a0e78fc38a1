// The program killed with SIGKILL in its first community post scan, before the scan reached
// its comparison with the topic log, and started again: the real executable against the
// stand-in site with the demo account, whose list shows posts more than a week old.
#include "platform/IniFile.h"
#include "service/tables/Database.h"
#include "sqlite3plus/SqliteConnection.h"
#include "state/StoredAccount.h"
#include "tests/TemporaryFolder.h"
#include "tests/WaitFor.h"
#include "tests/app/ProgramProcess.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/Site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kEmail = "scan@example.com";
constexpr const char* kPassword = "killed-mid-scan";
constexpr auto kPatience = 180s;  // for what must happen, on a loaded machine too

// The topic ids the topic log holds, in order; none when it has no table. Also read while the
// program runs, which may change the database's schema meanwhile (a table made, the file
// compacted).
std::optional<std::vector<int>> LoggedTopics(const fs::path& database) {
  sqlite3plus::SqliteConnection connection(database.wstring(), 10s);
  if (!jubo::Database::FindTable(connection, L"jubo_topic_logs")) return std::nullopt;
  std::vector<int> ids;
  sqlite3plus::SqliteStatementPtr statement =
      connection.prepare(L"SELECT topic_id FROM jubo_topic_logs ORDER BY topic_id;");
  sqlite3plus::SqliteCursorPtr cursor = statement->execQuery();
  while (cursor->next()) ids.push_back(cursor->valueAsInt(0));
  return ids;
}

bool PageRequested(const standin::Site& site, int page) {
  const std::vector<standin::Request> requests = site.Requests();
  return std::any_of(requests.begin(), requests.end(), [page](const standin::Request& request) {
    return request.path == "/new_bbs.pl" && request.QueryValue("page") == std::to_string(page);
  });
}

// The killed scan had read two pages and made the topic log (its paging looks posts up
// there), and logged nothing. The next start's first scan is a first one all the same: it
// reports and logs every post, the week-old ones too.
TEST(KilledTopicScan, TheNextStartComparesEveryPostAsTheKilledScanWould) {
  testing_support::TemporaryFolder folder;
  const fs::path home = folder / "home";
  fs::create_directory(home);
  standin::Site site;
  std::vector<int> posts;
  site.WithModel([&](standin::Model& model) {
    model.email = kEmail;
    model.password = kPassword;
    standin::SeedDemoAccount(model);
    // Every page links to one more, read a second after the one before: the scan goes on.
    model.Part<standin::CommunityPosts>().endlessPages = true;
    for (const standin::CommunityPost& post : model.Part<standin::CommunityPosts>().posts) posts.push_back(post.id);
  });
  std::sort(posts.begin(), posts.end());
  const std::string host = "127.0.0.1:" + std::to_string(site.Start());
  {
    platform::TIniFile ini(home / "JuboAlert.ini");
    WriteStoredAccount(ini, kEmail, kPassword);
    for (const char* key : {"EnableAlertCommunity", "EnableListCommunity"}) ini.WriteInteger("Config", key, 1);
    for (const char* key : {"EnableLoggingFootprint", "EnableOpenInstantJuboWithRun", "EnableAlertSound"}) {
      ini.WriteInteger("Config", key, 0);
    }
    ini.UpdateFile();
  }
  const testing_support::ProgramProcess::Environment environment{{"JUBO_SERVICE_HOST", host},
                                                                 {"JUBO_SHOP_HOST", host}};
  const fs::path errors = folder / "program.log";
  const fs::path database = home / "juboalert.db";

  {
    testing_support::ProgramProcess program(home, environment, errors);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(testing_support::WaitFor([&] { return PageRequested(site, 3) || !program.Running(); }, kPatience))
        << "the first scan never asked for its third page";
    ASSERT_TRUE(program.Running()) << "the program ended by itself";
    program.Kill();
  }
  ASSERT_EQ(LoggedTopics(database), std::vector<int>{}) << "the killed scan was to leave an empty topic log";

  site.WithModel([](standin::Model& model) { model.Part<standin::CommunityPosts>().endlessPages = false; });
  std::optional<std::vector<int>> logged;
  {
    testing_support::ProgramProcess program(home, environment, errors);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(testing_support::WaitFor(
        [&] {
          logged = LoggedTopics(database);
          return (logged && !logged->empty()) || !program.Running();
        },
        kPatience))
        << "the next start's scan never reached its comparison";
    ASSERT_TRUE(program.Running()) << "the program ended by itself";
    program.Kill();
  }
  EXPECT_EQ(logged, posts);
}

}  // namespace
