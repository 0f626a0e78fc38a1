// The community topic scan against the stand-in: which pages a scan reads, what the
// comparison with the topic log alerts and lists, and each failure.
#include "app/AlertUnit.h"

#include "service/commands/CommandMessages.h"
#include "service/tables/Database.h"
#include "service/tables/TopicLogTable.h"
#include "state/OptionContainerUnit.h"
#include "state/ProgramFolder.h"
#include "tests/app/AlertProgramTest.h"
#include "tests/service/FixedClock.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/DemoAccount.h"
#include "tools/standin/LocalTimes.h"
#include "windows/InfoNewItemsPage.h"
#include "windows/InfoUnit.h"
#include "windows/StringGrid.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <QEvent>
#include <QObject>
#include <QString>

namespace {

using platform::ShownMessageBox;

// The local time moved on by the days given (back, when negative) while it lives: a later start,
// or a clock that is wrong at it.
class DaysOn : public testing_pages::FixedClock {
 public:
  explicit DaysOn(int days) : FixedClock(standin::MinutesBefore(platform::Now(), -standin::Days(days))) {}
};

class AlertTopicScanTest : public testsupport::AlertProgramTest {
 protected:
  // The account's communities hold count posts, newest first (five to a page).
  void SeedPosts(int count) {
    site.WithModel([count](standin::Model& model) {
      auto& posts = model.Part<standin::CommunityPosts>().posts;
      posts.clear();
      for (int i = 0; i < count; ++i) {
        standin::CommunityPost post;
        post.id = 7000 + i;
        post.communityId = 6001 + i % 3;
        post.communityName = "写真部";
        post.kind = static_cast<standin::PostKind>(i % 3);
        post.title = "話題" + std::to_string(i);
        post.commentCount = i;
        post.posted = standin::MinutesBefore(platform::Now(), std::chrono::minutes(10 * i + 1));
        posts.push_back(post);
      }
    });
  }

  // Marks the post at that index as already reported, as the comparison would have.
  void LogPost(int index) {
    const standin::CommunityPost post =
        site.WithModel([index](standin::Model& model) { return model.Part<standin::CommunityPosts>().posts[index]; });
    jubo::DetailTopic topic;
    topic.date = jubo::DateTime(post.posted.year, post.posted.month, post.posted.day, post.posted.hour,
                                post.posted.minute);
    topic.topicId = post.id;
    topic.communityId = post.communityId;
    topic.commentCount = post.commentCount;
    topic.kind = static_cast<std::int8_t>(post.kind);
    ASSERT_TRUE(jubo::TopicLogTable::Store({topic}));
  }

  // One scan from its start to its end.
  bool Scan() {
    site.ClearRequests();
    Form_Alert->FollowUps().StartTopicScan();
    return PumpUntil([] { return !Form_Alert->Reads().topicScan.Pending(); });
  }

  // The pages of new posts the last scan read, in order (a page read again after the login
  // counts once).
  std::vector<int> PagesRead() const {
    std::vector<int> pages;
    for (const standin::Request& request : site.Requests()) {
      if (request.path == "/new_bbs.pl") pages.push_back(std::stoi(request.QueryValue("page")));
    }
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
  }

  std::size_t Listed() const { return Form_Info->TabSheet_NewItem->newItems.size(); }

  // The last scan's count line.
  std::string Counted() const { return ConsoleLinesWith("件の新着トピックがあります。").back(); }

  // A post of the first community, written at that time, put at the top of the list.
  void WritePost(int id, const std::string& title, const platform::LocalTime& posted) {
    site.WithModel([&](standin::Model& model) {
      auto& posts = model.Part<standin::CommunityPosts>().posts;
      standin::CommunityPost post = posts.front();
      post.id = id;
      post.title = title;
      post.commentCount = 0;
      post.posted = posted;
      posts.insert(posts.begin(), post);
    });
  }

  // The first scan of all has reported every post; the user acknowledges them and quits.
  void ReportAcknowledgeAndQuit() {
    ASSERT_TRUE(Scan());
    ASSERT_TRUE(AlertPending());
    Form_Alert->TrayMenu().PM_OKNotify->trigger();
    ASSERT_FALSE(AlertPending());
    program.reset();
  }

  // A post comes and a scan logs it, reading the first page only, which no longer shows the
  // demo account's two posts more than a week old: the next start forgets them. Then the post's
  // writer deletes it, and the list shows them again.
  void ListMovesOnAndBack() {
    WritePost(7299, "消される話題", platform::Now());
    ASSERT_TRUE(Scan());
    ASSERT_EQ(Counted(), "Info : 全5件中1件の新着トピックがあります。");
    Form_Alert->TrayMenu().PM_OKNotify->trigger();
    site.WithModel([](standin::Model& model) {
      std::erase_if(model.Part<standin::CommunityPosts>().posts,
                    [](const standin::CommunityPost& post) { return post.id == 7299; });
    });
  }
};

struct PagingCase {
  const char* name;
  int posts;
  int loggedIndex;  // -1: none
  bool endless;
  std::vector<int> pages;
};

class TopicScanPagingTest : public AlertTopicScanTest, public testing::WithParamInterface<PagingCase> {};

TEST_P(TopicScanPagingTest, TheFirstScanReadsOnWhileTheLastPostReadIsNotLogged) {
  const PagingCase& c = GetParam();
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=0\n");
  StartQuietly();
  SeedPosts(c.posts);
  site.WithModel([&](standin::Model& model) { model.Part<standin::CommunityPosts>().endlessPages = c.endless; });
  if (c.loggedIndex >= 0) LogPost(c.loggedIndex);
  ASSERT_TRUE(Scan());
  EXPECT_EQ(PagesRead(), c.pages);
  EXPECT_FALSE(Form_Alert->Reads().topicScan.Result().firstTopicScan);
  EXPECT_TRUE(Form_Alert->Reads().topicScan.Result().scannedTopics.empty());
  // Every page read waits a second in the worker first.
  const std::vector<std::chrono::milliseconds> pauses = sleeper.Pauses();
  EXPECT_EQ(std::count(pauses.begin(), pauses.end(), std::chrono::milliseconds(1000)),
            static_cast<long>(c.pages.size()));
  const std::size_t read = static_cast<std::size_t>(std::min(c.posts, 5 * static_cast<int>(c.pages.size())));
  const std::size_t fresh = read - (c.loggedIndex >= 0 && c.loggedIndex < static_cast<int>(read) ? 1 : 0);
  EXPECT_EQ(ConsoleLinesWith("件の新着トピックがあります。"),
            std::vector<std::string>{"Info : 全" + std::to_string(read) + "件中" + std::to_string(fresh) +
                                     "件の新着トピックがあります。"});
  if (c.pages.size() > 1) {
    EXPECT_EQ(ConsoleLinesWith(" 2ページ目"),
              std::vector<std::string>{"Info : 2ページ目のトピックリストの取得を開始しました。"});
  }

  // Every later scan reads the first page only.
  ASSERT_TRUE(Scan());
  EXPECT_EQ(PagesRead(), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicScanPagingTest,
    testing::Values(PagingCase{"AllPagesWhileNothingIsLogged", 12, -1, false, {1, 2, 3}},
                    PagingCase{"StopsWhereAPagesLastPostIsLogged", 12, 4, false, {1}},
                    PagingCase{"StopsAfterThePageWhoseLastPostIsLogged", 12, 9, false, {1, 2}},
                    PagingCase{"ALoggedPostInsideAPageDoesNotStopIt", 12, 2, false, {1, 2, 3}},
                    PagingCase{"EmptyPagesThatLinkOnAreReadToTheBound", 0, -1, true,
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}}),
    [](const testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

struct ResultCase {
  const char* name;
  int newPosts;
  bool alert;
  bool list;
  bool alerted;
  std::size_t listed;
};

class TopicScanResultTest : public AlertTopicScanTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(TopicScanResultTest, NewPostsAlertAndAreListedAsTheSwitchesSay) {
  const ResultCase& c = GetParam();
  WriteAccountSettings(std::string("EnableLoggingFootprint=0\nEnableShowAlertWindow=1\nEnableAlertCommunity=") +
                       (c.alert ? "1" : "0") + "\nEnableListCommunity=" + (c.list ? "1" : "0") + "\n");
  StartQuietly();
  SeedPosts(c.newPosts);
  ASSERT_TRUE(Scan());

  EXPECT_EQ(Form_Alert->Alerts().Summary().newCommunityPost, c.alerted);
  EXPECT_EQ(AlertPending(), c.alerted);
  if (c.alerted) {
    EXPECT_EQ(PopupText(), "新着コミュ書込 があります！");
  }
  EXPECT_EQ(Listed(), c.listed);
  EXPECT_EQ(ConsoleLinesWith("新着トピックのアラートを行います。").size(), c.alerted ? 1u : 0u);
  EXPECT_EQ(ConsoleLinesWith("新着トピックをリストに追加します。").size(), c.listed > 0 ? 1u : 0u);
  EXPECT_EQ(ConsoleLinesWith("新着トピックの検索が終了しました。").size(), 1u);
  if (c.listed > 0) {
    // Newest first, as the page lists them.
    std::wstring title;
    Form_Info->TabSheet_NewItem->newItems.front()->GetTitle(title);
    EXPECT_EQ(title, L"話題0(0) (写真部)");
    EXPECT_EQ(Form_Info->TabSheet_NewItem->StringGridNewItem->RowCount(), static_cast<int>(c.listed) + 1);
  }

  // The same posts again are nothing new.
  ASSERT_TRUE(Scan());
  EXPECT_EQ(Listed(), c.listed);
  EXPECT_EQ(ConsoleLinesWith("件の新着トピックがあります。").back(),
            "Info : 全" + std::to_string(std::min(c.newPosts, 5)) + "件中0件の新着トピックがあります。");
}

INSTANTIATE_TEST_SUITE_P(Cases, TopicScanResultTest,
                         testing::Values(ResultCase{"NoneNew", 0, true, true, false, 0},
                                         ResultCase{"FortyNineAreListed", 49, true, true, true, 49},
                                         ResultCase{"FiftyAlertButAreNotListed", 50, true, true, true, 0},
                                         ResultCase{"ListedWithoutAlert", 3, false, true, false, 3},
                                         ResultCase{"AlertedWithoutList", 3, true, false, true, 0}),
                         [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// What the popup does on the screen: each showing, and each change of its size or place
// while it shows.
class PopupWatch : public QObject {
 public:
  explicit PopupWatch(QWidget& popup) : popup_(popup) { popup.installEventFilter(this); }
  ~PopupWatch() override { popup_.removeEventFilter(this); }

  int shows = 0;
  std::vector<std::string> changes;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && popup_.isVisible()) {
      const QRect place = popup_.frameGeometry();
      changes.push_back(std::to_string(place.width()) + "x" + std::to_string(place.height()) + "+" +
                        std::to_string(place.x()) + "+" + std::to_string(place.y()));
    }
    return false;
  }

 private:
  QWidget& popup_;
};

// The check alerts, and the community scan that came with it adds its posts a moment later,
// with a line more in the demo's sentence: the popup shows once, with the whole sentence, and
// neither grows nor moves on the screen.
TEST_F(AlertTopicScanTest, ThePopupShowsOnceWithWhatTheCheckAndItsScanFound) {
  WriteAccountSettings(
      "EnableLoggingFootprint=0\nEnablePopupReceiveMessage=0\nEnableAlertCommunity=1\nEnableListCommunity=0\n");
  StartQuietly();
  site.WithModel([](standin::Model& model) { standin::SeedDemoAccount(model); });
  PopupWatch watch(*Form_AlertWindow);
  ASSERT_TRUE(RunCheck());
  ASSERT_TRUE(PumpUntil([] { return !Form_Alert->Reads().topicScan.Pending(); }));
  PumpEvents();

  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(watch.shows, 1);
  EXPECT_TRUE(watch.changes.empty()) << "changed on the screen to " << watch.changes.front();
  EXPECT_EQ(PopupText(), "新着メッセージ(2) 新着コメント(1) 新着動画コメント(3) 新着日記 新着コミュ書込 新着日記レス^2 があります！");
}

// Each start forgets the logged posts dated more than seven days before the newest it holds
// that the list of the last scan that logged a post no longer showed; the demo account's list
// shows two such posts again. Reported and acknowledged in one run, they do not alert in the
// next; one of them that gets a comment has a new date and does.
TEST_F(AlertTopicScanTest, APostTheStartForgotAlertsAgainOnlyWithANewComment) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  site.WithModel([](standin::Model& model) { standin::SeedDemoAccount(model); });
  ASSERT_TRUE(Scan());
  // The first scan of all reports every post, however old.
  EXPECT_EQ(ConsoleLinesWith("件の新着トピックがあります。").back(), "Info : 全6件中6件の新着トピックがあります。");
  EXPECT_EQ(Listed(), 6u);
  Form_Alert->TrayMenu().PM_OKNotify->trigger();
  ASSERT_FALSE(AlertPending());
  ListMovesOnAndBack();

  program.reset();
  StartQuietly();
  ASSERT_TRUE(Scan());
  EXPECT_EQ(ConsoleLinesWith("件の新着トピックがあります。").back(), "Info : 全6件中0件の新着トピックがあります。");
  EXPECT_FALSE(Form_Alert->Alerts().Summary().newCommunityPost);
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(Listed(), 0u);

  site.WithModel([](standin::Model& model) {
    std::vector<standin::CommunityPost>& posts = model.Part<standin::CommunityPosts>().posts;
    standin::CommunityPost commented = posts.back();  // the oldest
    posts.pop_back();
    commented.commentCount += 1;
    commented.posted = platform::Now();
    posts.insert(posts.begin(), commented);
  });
  ASSERT_TRUE(Scan());
  EXPECT_EQ(ConsoleLinesWith("件の新着トピックがあります。").back(), "Info : 全5件中1件の新着トピックがあります。");
  EXPECT_TRUE(AlertPending());
  ASSERT_EQ(Listed(), 1u);
  std::wstring title;
  Form_Info->TabSheet_NewItem->newItems.front()->GetTitle(title);
  EXPECT_EQ(title, L"㈱ジュボの歴史(3) (㈱ジュボ愛好会)");
}

class TenDaysAwayTest : public AlertTopicScanTest, public testing::WithParamInterface<bool> {};

// Ten days away: the day after the last scan a post was written; nobody has seen it, though
// it is more than a week old when the program starts again. It is reported, listed and
// logged; the posts seen before are not reported again. So also where the log took a post that
// the service dates a year ahead (its clock wrong for a while, or a date shown wrongly).
TEST_P(TenDaysAwayTest, APostWrittenAfterTheLastScanIsNewHoweverOldItIsAtTheStart) {
  const bool datedAhead = GetParam();
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  SeedPosts(1);
  if (datedAhead) WritePost(7400, "日付が先の話題", standin::MinutesBefore(platform::Now(), -standin::Days(365)));
  ReportAcknowledgeAndQuit();
  WritePost(7100, "留守中の話題", standin::MinutesBefore(platform::Now(), -standin::Days(1)));

  const DaysOn tenDaysLater(10);
  StartQuietly();
  ASSERT_TRUE(Scan());
  const std::string read = datedAhead ? "3" : "2";
  EXPECT_EQ(Counted(), "Info : 全" + read + "件中1件の新着トピックがあります。");
  EXPECT_TRUE(AlertPending());
  ASSERT_EQ(Listed(), 1u);
  std::wstring title;
  Form_Info->TabSheet_NewItem->newItems.front()->GetTitle(title);
  EXPECT_EQ(title, L"留守中の話題(0) (写真部)");
  ASSERT_TRUE(Scan());
  EXPECT_EQ(Counted(), "Info : 全" + read + "件中0件の新着トピックがあります。");
}

INSTANTIATE_TEST_SUITE_P(Cases, TenDaysAwayTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "APostDatedAYearAheadLogged" : "ThePostsAsTheyCame");
});

// The clock is a year ahead at the start, and right again before the check: the log keeps
// what it held, and a post written a minute ago is reported; the acknowledged one is not.
TEST_F(AlertTopicScanTest, AClockAheadAtTheStartLosesNoPostAndForgetsNoneSeen) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  SeedPosts(1);
  ReportAcknowledgeAndQuit();
  {
    const DaysOn wrongClock(365);
    StartQuietly();
  }
  WritePost(7200, "今の話題", standin::MinutesBefore(platform::Now(), std::chrono::minutes(1)));
  ASSERT_TRUE(Scan());
  EXPECT_EQ(Counted(), "Info : 全2件中1件の新着トピックがあります。");
  EXPECT_TRUE(AlertPending());
  EXPECT_EQ(Listed(), 1u);
}

// The demo account lists two posts more than a week old. Reported and acknowledged once, no
// post alerts again at a start a day later, nor at one whose clock is behind (after a start
// that forgot the old posts: five days behind would put the newest post more than a day ahead
// of it, ten days every post) or a year ahead; a post written later does.
TEST_F(AlertTopicScanTest, AcknowledgedPostsStayAcknowledgedWhateverTheClockAtTheStart) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  site.WithModel([](standin::Model& model) { standin::SeedDemoAccount(model); });
  ASSERT_TRUE(Scan());
  Form_Alert->TrayMenu().PM_OKNotify->trigger();
  ListMovesOnAndBack();
  program.reset();

  // The newest of the two, which the first restart forgets; ten days behind, the clock puts it
  // in the future, and the start says so.
  const platform::LocalTime forgotten = site.WithModel([](standin::Model& model) {
    return model.Part<standin::CommunityPosts>().posts[4].posted;
  });
  const std::string leftOut = std::string("Warn : ") +
                              QString::fromStdWString(jubo::DateTime(forgotten.year, forgotten.month, forgotten.day,
                                                                     forgotten.hour, forgotten.minute)
                                                          .ToText())
                                  .toStdString() +
                              " までの日付のトピックは整理済みのため通知しません。"
                              "この日時はパソコンの時計より先です（時計が遅れていませんか）。";

  struct Restart {
    const char* what;
    int days;
  };
  for (const Restart& restart : {Restart{"a day later", 1}, Restart{"the clock five days behind", -5},
                                 Restart{"the clock ten days behind", -10}, Restart{"the clock a year ahead", 365},
                                 Restart{"two days later", 2}}) {
    SCOPED_TRACE(restart.what);
    const DaysOn clock(restart.days);
    StartQuietly();
    EXPECT_EQ(ConsoleLinesWith("整理済み"),
              restart.days == -10 ? std::vector<std::string>{leftOut} : std::vector<std::string>{});
    ASSERT_TRUE(Scan());
    EXPECT_EQ(Counted(), "Info : 全6件中0件の新着トピックがあります。");
    EXPECT_FALSE(AlertPending());
    EXPECT_EQ(Listed(), 0u);
    program.reset();
  }

  const DaysOn twoDaysLater(2);
  WritePost(7300, "新しい話題", platform::Now());
  StartQuietly();
  ASSERT_TRUE(Scan());
  EXPECT_EQ(Counted(), "Info : 全5件中1件の新着トピックがあります。");  // the first page ends with a post seen
  EXPECT_TRUE(AlertPending());
}

struct DatedAheadCase {
  const char* name;
  std::vector<int> aheadDays;  // how far ahead the service dates the posts the first run logs
  int clockAheadRuns;          // runs on the next days with the clock a year ahead, each logging a new post
};

class DatedAheadTest : public AlertTopicScanTest, public testing::WithParamInterface<DatedAheadCase> {};

// The service lists posts dated ahead (its clock wrong for a while, or events dated when they
// take place), and the first run logs them. The posts written on the next days are still
// reported and listed, and none seen before is; so also where on the days after, the clock was
// a year ahead for runs (a machine whose clock network time has not set right yet) that logged a
// post, and once the posts dated ahead are no longer listed.
TEST_P(DatedAheadTest, PostsDatedAheadSilenceNoLaterStart) {
  const DatedAheadCase& c = GetParam();
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  SeedPosts(3);
  for (std::size_t i = 0; i < c.aheadDays.size(); ++i) {
    WritePost(7390 + static_cast<int>(i), "日付が先の話題",
              standin::MinutesBefore(platform::Now(), -standin::Days(c.aheadDays[i])));
  }
  ReportAcknowledgeAndQuit();
  int day = 1;
  for (; day <= c.clockAheadRuns; ++day) {
    SCOPED_TRACE("the clock a year ahead on day " + std::to_string(day));
    const platform::LocalTime written = standin::MinutesBefore(platform::Now(), -standin::Days(day));
    const DaysOn clockAhead(day + 366);
    WritePost(7400 + day, "時計が進んだ日の話題", written);
    StartQuietly();
    ASSERT_TRUE(Scan());
    EXPECT_EQ(Counted(), "Info : 全5件中1件の新着トピックがあります。");
    program.reset();
  }
  for (const int last = day + 1; day <= last; ++day) {
    SCOPED_TRACE("start on day " + std::to_string(day));
    const DaysOn later(day);
    if (day == last) {
      site.WithModel([](standin::Model& model) {
        std::erase_if(model.Part<standin::CommunityPosts>().posts,
                      [](const standin::CommunityPost& post) { return post.id >= 7390 && post.id < 7400; });
      });
    }
    WritePost(7400 + day, "今日の話題" + std::to_string(day), platform::Now());
    StartQuietly();
    ASSERT_TRUE(Scan());
    EXPECT_EQ(Counted(), "Info : 全5件中1件の新着トピックがあります。");
    EXPECT_TRUE(AlertPending());
    ASSERT_EQ(Listed(), 1u);
    std::wstring title;
    Form_Info->TabSheet_NewItem->newItems.front()->GetTitle(title);
    EXPECT_EQ(title, L"今日の話題" + std::to_wstring(day) + L"(0) (写真部)");
    EXPECT_TRUE(ConsoleLinesWith("整理済み").empty());
    Form_Alert->TrayMenu().PM_OKNotify->trigger();
    program.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatedAheadTest,
    testing::Values(DatedAheadCase{"AYearAhead", {365}, 0},
                    DatedAheadCase{"AMonthAheadThenARunWithTheClockAYearAhead", {30}, 1},
                    DatedAheadCase{"AMonthAndFortyDaysAheadThenTwoRunsWithTheClockAYearAhead", {30, 40}, 2}),
    [](const testing::TestParamInfo<DatedAheadCase>& info) { return std::string(info.param.name); });

// Another program holds the database's write lock while the program starts, longer than the
// busy time-out: the start cannot forget the old posts and says so; the week-old posts that
// the start before forgot, still listed, are not reported again.
TEST_F(AlertTopicScanTest, AStartThatCannotPurgeReportsNothingAgain) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  site.WithModel([](standin::Model& model) { standin::SeedDemoAccount(model); });
  ASSERT_TRUE(Scan());
  Form_Alert->TrayMenu().PM_OKNotify->trigger();
  ListMovesOnAndBack();
  program.reset();
  StartQuietly();  // this start forgets the two posts more than a week older than the newest
  EXPECT_TRUE(ConsoleLinesWith("トピックログ").empty());
  program.reset();

  const auto saved = jubo::GetDatabaseBusyTimeout();
  jubo::SetDatabaseBusyTimeout(std::chrono::milliseconds(50));
  {
    jubo::CDatabaseConnection other;
    ASSERT_TRUE(jubo::Database::BeginWrite(other));
    StartQuietly();
  }
  jubo::SetDatabaseBusyTimeout(saved);
  EXPECT_EQ(ConsoleLinesWith("トピックログ"),
            std::vector<std::string>{"Warn : 起動時にトピックログを整理できませんでした（データベースが使用中か、"
                                     "書き込めません）。通知済みのトピックを再び通知することはありません。"});
  ASSERT_TRUE(Scan());
  EXPECT_EQ(Counted(), "Info : 全6件中0件の新着トピックがあります。");
  EXPECT_FALSE(AlertPending());
  EXPECT_EQ(Listed(), 0u);
}

// The first scan of all fails after its first page (the topic log is made, but nothing is
// compared): the next start still reports every post, the week-old ones too, as a first
// scan that went through would have.
TEST_F(AlertTopicScanTest, AFirstScanThatNeverEndedLeavesNothingOutAtTheNextStart) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  site.WithModel([](standin::Model& model) { standin::SeedDemoAccount(model); });
  // Once the first page is in, every page read fails.
  Intercept = [this](std::uint32_t message, int) {
    if (message == jubo::kWmReadTopicListCommand) {
      standin::Fault dropped = standin::Fault::Drop(standin::Fault::Transport::DropBeforeBody);
      dropped.times = -1;
      site.SetFault("/new_bbs.pl", dropped);
    }
    return true;
  };
  ASSERT_TRUE(Scan());
  EXPECT_EQ(PagesRead(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ConsoleLinesWith("Warn : 最近のトピックリスト取得エラー").size(), 1u);
  EXPECT_TRUE(ConsoleLinesWith("件の新着トピックがあります。").empty());
  Intercept = nullptr;
  program.reset();
  site.ClearFaults();

  const DaysOn aDayLater(1);
  StartQuietly();
  ASSERT_TRUE(Scan());
  EXPECT_EQ(Counted(), "Info : 全6件中6件の新着トピックがあります。");
  EXPECT_EQ(Listed(), 6u);
}

TEST_F(AlertTopicScanTest, EachFailedPageReadEndsTheScanWithItsLineAndBox) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\n");
  StartQuietly();
  for (const int code : {1, 2, 3}) {
    SCOPED_TRACE(code);
    ui.Clear();
    Form_Alert->Reads().topicScan.Take();
    Form_Alert->Reads().topicScan.Error() = "エラーの文";
    Form_Alert->Reads().topicScan.Result().scannedTopics.resize(3);
    Form_Alert->OnTopicListRead(code);
    EXPECT_FALSE(Form_Alert->Reads().topicScan.Pending());
    EXPECT_TRUE(Form_Alert->Reads().topicScan.Result().scannedTopics.empty());
    EXPECT_TRUE(Form_Alert->Reads().topicScan.Result().firstTopicScan) << "the next scan is a first one again";
    EXPECT_EQ(ConsoleLines().back(), "Warn : 最近のトピックリスト取得エラー エラーの文");
    ExpectFailureBox(code, "エラーの文");
  }
}

TEST_F(AlertTopicScanTest, ALoginFailureOnTheFirstPageShowsTheLoginBoxAndTheNextCheckScansAgain) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\n");
  StartQuietly();
  SeedPosts(3);
  site.WithModel([](standin::Model& model) { model.password = "another"; });
  ASSERT_TRUE(Scan());
  const std::string text = "ログインに失敗しました。アカウントを確認してください。";
  EXPECT_EQ(ConsoleLinesWith("取得エラー"), std::vector<std::string>{"Warn : 最近のトピックリスト取得エラー " + text});
  EXPECT_EQ(ui.Shown(), (std::vector<ShownMessageBox>{platform::ProgramBox(text, "Jubo Alert - ログインエラー")}));

  site.WithModel([](standin::Model& model) { model.password = testsupport::kPassword; });
  ASSERT_TRUE(Scan());
  EXPECT_EQ(ConsoleLinesWith("件の新着トピックがあります。"),
            std::vector<std::string>{"Info : 全3件中3件の新着トピックがあります。"});
}

TEST_F(AlertTopicScanTest, AFailedComparisonAlertsNothingAndEndsTheScan) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\nEnableListCommunity=1\n");
  StartQuietly();
  for (const int code : {1, 2, 3}) {
    const std::size_t lines = ConsoleLines().size();
    Form_Alert->Reads().topicScan.Take();
    Form_Alert->Reads().topicScan.Result().scannedTopics.resize(2);
    Form_Alert->Reads().topicScan.Result().newTopics.resize(2);
    Form_Alert->OnNewTopicsFound(code);
    EXPECT_FALSE(Form_Alert->Reads().topicScan.Pending());
    EXPECT_TRUE(Form_Alert->Reads().topicScan.Result().scannedTopics.empty());
    EXPECT_FALSE(Form_Alert->Alerts().Summary().newCommunityPost);
    EXPECT_EQ(Listed(), 0u);
    if (code == 3) {
      EXPECT_EQ(ConsoleLines().back(), "Warn : 新着トピックの検索エラー ");
    } else {
      EXPECT_EQ(ConsoleLines().size(), lines);
    }
  }
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AlertTopicScanTest, ADatabaseThatCannotBeOpenedEndsTheFirstScanWithAWarning) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\n");
  StartQuietly();
  SeedPosts(12);
  // The database lies in a folder that is not there: no connection opens.
  jubo::SetDatabasePath(jubo::PathToWide(home / "missing" / "juboalert.db"));
  ASSERT_TRUE(Scan());
  EXPECT_EQ(PagesRead(), std::vector<int>{1});
  const std::vector<std::string> warnings = ConsoleLinesWith("Warn : 最近のトピックリスト取得エラー データベースを開けませんでした");
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Form_Alert->Reads().topicScan.Result().scannedTopics.empty());
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AlertTopicScanTest, ATickWhileAScanIsUnderWayStartsNoSecondOne) {
  WriteAccountSettings("EnableLoggingFootprint=0\nEnableAlertCommunity=1\n");
  StartQuietly();
  SeedPosts(3);
  site.ClearRequests();
  Form_Alert->FollowUps().StartTopicScan();
  Form_Alert->FollowUps().StartTopicScan();
  ASSERT_TRUE(PumpUntil([] { return !Form_Alert->Reads().topicScan.Pending(); }));
  EXPECT_EQ(ConsoleLinesWith("1ページ目のトピックリストの取得を開始しました。").size(), 1u);
  EXPECT_EQ(PagesRead(), std::vector<int>{1});
}

}  // namespace
