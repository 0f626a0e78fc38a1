// The new-item entries: what each kind shows and opens, and which reports merge.
#include "state/NewItem.h"

#include "service/http/ServiceEnvironment.h"
#include "service/http/ServiceHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using jubo::INewItem;

class NewItemTest : public testing::Test {
 protected:
  void SetUp() override {
    savedEnvironment_ = jubo::GetServiceEnvironment();
    savedHost_ = jubo::GetServiceHost();
    jubo::SetServiceEnvironment({});
    jubo::SetServiceHost({"jubo.example", 80});
  }
  void TearDown() override {
    jubo::SetServiceHost(savedHost_);
    jubo::SetServiceEnvironment(savedEnvironment_);
  }

 private:
  jubo::ServiceEnvironment savedEnvironment_;
  jubo::ServiceHost savedHost_;
};

// A month and day of -1 pass through unchanged to the entry.
jubo::NewDiary Diary(int id, int ownerId, const wchar_t* title, const wchar_t* owner, int month, int day) {
  jubo::NewDiary diary;
  diary.date = {month, day};
  diary.title = title;
  diary.id = id;
  diary.ownerId = ownerId;
  diary.ownerName = owner;
  return diary;
}

// Only id, owner, comment count and title vary; the date and the owner name 花子 are the same in
// every case.
jubo::NewDiaryComment Commented(int id, int ownerId, int comments, const wchar_t* title = L"旅行") {
  jubo::NewDiaryComment diary;
  diary.date = {7, 3};
  diary.title = title;
  diary.id = id;
  diary.ownerId = ownerId;
  diary.ownerName = L"花子";
  diary.commentCount = comments;
  return diary;
}

// kind picks the page: 0 view_bbs.pl, 1 view_event.pl, 2 view_enquete.pl, as the Topic, Event and
// Questionnaire cases show.
jubo::NewCommunityLog Post(int topicId, int communityId, int comments, std::int8_t kind,
                           const wchar_t* title = L"集合場所") {
  jubo::NewCommunityLog post;
  post.date = {12, 24};
  post.title = title;
  post.topicId = topicId;
  post.communityId = communityId;
  post.communityName = L"写真部";
  post.commentCount = comments;
  post.kind = kind;
  return post;
}

// Hour and minute show in the title, month and day in the date.
jubo::FootprintUser Visit(int userId, const wchar_t* name, int month, int day, int hour, int minute) {
  return jubo::FootprintUser{name, userId, 2009, month, day, hour, minute};
}

// color is what GetColor must return, and kind the one value of 0..4 for which IsKind is true.
struct ShownCase {
  const char* name;
  std::function<std::unique_ptr<INewItem>()> make;
  std::wstring title;
  std::string date;
  std::string url;
  std::uint32_t color;
  char kind;
};

class NewItemShownTest : public NewItemTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(NewItemShownTest, ShowsItsTitleDateAndColourAndOpensItsPage) {
  const ShownCase& c = GetParam();
  const std::unique_ptr<INewItem> item = c.make();
  // Pre-filled with "old" so the checks show each getter replaces the string instead of appending.
  std::wstring title = L"old";
  std::string date = "old";
  std::string url = "old";
  item->GetTitle(title);
  item->GetDate(date);
  item->GetURL(url);
  EXPECT_EQ(title, c.title);
  EXPECT_EQ(date, c.date);
  EXPECT_EQ(url, "http://jubo.example" + c.url);
  EXPECT_EQ(item->GetColor(), c.color);
  for (char kind = 0; kind < 5; ++kind) EXPECT_EQ(item->IsKind(kind), kind == c.kind) << int(kind);
}

// Dates print as two-digit month and day, and -1 as "-1月 -1日". Commented items put the count in
// parentheses after the title, and the owner or community comes last; "<b>x</b>(a&b)" shows no
// HTML escaping. A visit shows "HH:MM name" with color 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewItemShownTest,
    testing::Values(
        ShownCase{"Diary",
                  [] { return std::make_unique<jubo::CNewDiaryItem>(Diary(11, 22, L"旅行", L"花子", 7, 3)); },
                  L"旅行(花子)", "07月 03日", "/view_diary.pl?id=11&owner_id=22", 0xFF00, INewItem::kDiary},
        ShownCase{"DiaryWithoutDate",
                  [] { return std::make_unique<jubo::CNewDiaryItem>(Diary(1, 2, L"<b>x</b>", L"a&b", -1, -1)); },
                  L"<b>x</b>(a&b)", "-1月 -1日", "/view_diary.pl?id=1&owner_id=2", 0xFF00, INewItem::kDiary},
        ShownCase{"CommentedDiary", [] { return std::make_unique<jubo::CNewDiaryCommentItem>(Commented(11, 22, 3)); },
                  L"旅行(3) (花子)", "07月 03日", "/view_diary.pl?id=11&owner_id=22&comment_count=3", 0xFFFF,
                  INewItem::kDiaryComment},
        ShownCase{"Topic", [] { return std::make_unique<jubo::CNewCommunityItem>(Post(301, 41, 12, 0)); },
                  L"集合場所(12) (写真部)", "12月 24日", "/view_bbs.pl?id=301&comment_count=12&comm_id=41", 0xFF,
                  INewItem::kCommunity},
        ShownCase{"Event", [] { return std::make_unique<jubo::CNewCommunityItem>(Post(302, 41, 0, 1)); },
                  L"集合場所(0) (写真部)", "12月 24日", "/view_event.pl?id=302&comment_count=0&comm_id=41", 0xFF,
                  INewItem::kCommunity},
        ShownCase{"Questionnaire", [] { return std::make_unique<jubo::CNewCommunityItem>(Post(303, 41, 5, 2)); },
                  L"集合場所(5) (写真部)", "12月 24日", "/view_enquete.pl?id=303&comment_count=5&comm_id=41", 0xFF,
                  INewItem::kCommunity},
        ShownCase{"Visit", [] { return std::make_unique<jubo::CNewFootprintItem>(Visit(77, L"太郎", 7, 3, 9, 5)); },
                  L"09:05 太郎", "07月 03日", "/show_friend.pl?id=77", 0, INewItem::kFootprint}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// merges is what Merge on the listed entry must return; titleAfter is the listed entry's title
// afterwards.
struct MergeCase {
  const char* name;
  std::function<std::unique_ptr<INewItem>()> listed;
  std::function<std::unique_ptr<INewItem>()> reported;
  bool merges;
  std::wstring titleAfter;  // of the listed entry
};

// record is captured by value, so each call builds a fresh entry from the same record.
template <class Entry, class Record>
std::function<std::unique_ptr<INewItem>()> Make(Record record) {
  return [record] { return std::make_unique<Entry>(record); };
}

class NewItemMergeTest : public NewItemTest, public testing::WithParamInterface<MergeCase> {};

// When Merge returns false, the listed title must be left as it was.
TEST_P(NewItemMergeTest, ALaterReportOfTheSameItemMergesIntoTheListedEntry) {
  const MergeCase& c = GetParam();
  const std::unique_ptr<INewItem> listed = c.listed();
  const std::unique_ptr<INewItem> reported = c.reported();
  EXPECT_EQ(listed->Merge(*reported), c.merges);
  std::wstring title;
  listed->GetTitle(title);
  EXPECT_EQ(title, c.titleAfter);
}

using jubo::CNewCommunityItem;
using jubo::CNewDiaryCommentItem;
using jubo::CNewDiaryItem;
using jubo::CNewFootprintItem;

// In these cases a post merges only with a post of the same id, community and kind: with more
// comments it takes the new title and count, and with an equal count it keeps its own title.
// Commented diaries merge on the same id and owner. Entries of different classes do not merge even
// with equal ids, and neither do identical diaries or visits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewItemMergeTest,
    testing::Values(
        MergeCase{"PostWithMoreComments", Make<CNewCommunityItem>(Post(301, 41, 12, 0)),
                  Make<CNewCommunityItem>(Post(301, 41, 15, 0, L"集合場所（改）")), true, L"集合場所（改）(15) (写真部)"},
        MergeCase{"PostWithTheSameComments", Make<CNewCommunityItem>(Post(301, 41, 15, 0)),
                  Make<CNewCommunityItem>(Post(301, 41, 15, 0, L"別の題")), true, L"集合場所(15) (写真部)"},
        MergeCase{"PostOfAnotherKind", Make<CNewCommunityItem>(Post(301, 41, 12, 0)),
                  Make<CNewCommunityItem>(Post(301, 41, 15, 1)), false, L"集合場所(12) (写真部)"},
        MergeCase{"PostOfAnotherCommunity", Make<CNewCommunityItem>(Post(301, 41, 12, 0)),
                  Make<CNewCommunityItem>(Post(301, 42, 15, 0)), false, L"集合場所(12) (写真部)"},
        MergeCase{"PostAndCommentedDiary", Make<CNewCommunityItem>(Post(11, 22, 12, 0)),
                  Make<CNewDiaryCommentItem>(Commented(11, 22, 15)), false, L"集合場所(12) (写真部)"},
        MergeCase{"CommentedDiaryWithMoreComments", Make<CNewDiaryCommentItem>(Commented(11, 22, 3)),
                  Make<CNewDiaryCommentItem>(Commented(11, 22, 4)), true, L"旅行(4) (花子)"},
        MergeCase{"CommentedDiaryOfAnotherOwner", Make<CNewDiaryCommentItem>(Commented(11, 22, 3)),
                  Make<CNewDiaryCommentItem>(Commented(11, 23, 4)), false, L"旅行(3) (花子)"},
        MergeCase{"CommentedDiaryAndPost", Make<CNewDiaryCommentItem>(Commented(11, 22, 3)),
                  Make<CNewCommunityItem>(Post(11, 22, 4, 2)), false, L"旅行(3) (花子)"},
        MergeCase{"TheSameDiaryTwice", Make<CNewDiaryItem>(Diary(11, 22, L"旅行", L"花子", 7, 3)),
                  Make<CNewDiaryItem>(Diary(11, 22, L"旅行", L"花子", 7, 3)), false, L"旅行(花子)"},
        MergeCase{"TheSameVisitTwice", Make<CNewFootprintItem>(Visit(77, L"太郎", 7, 3, 9, 5)),
                  Make<CNewFootprintItem>(Visit(77, L"太郎", 7, 3, 9, 5)), false, L"09:05 太郎"}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The URL now carries the reported count 15 instead of the listed 12.
TEST_F(NewItemTest, AMergedPostOpensWithItsNewCommentCount) {
  CNewCommunityItem listed(Post(301, 41, 12, 0));
  ASSERT_TRUE(listed.Merge(CNewCommunityItem(Post(301, 41, 15, 0))));
  std::string url;
  listed.GetURL(url);
  EXPECT_EQ(url, "http://jubo.example/view_bbs.pl?id=301&comment_count=15&comm_id=41");
}

TEST_F(NewItemTest, APostFoundByTheScanKeepsItsMonthDayAndFields) {
  jubo::DetailTopic topic;
  topic.date = jubo::DateTime(2009, 8, 7, 23, 59);
  topic.title = L"題";
  topic.topicId = 5;
  topic.communityId = 6;
  topic.communityName = L"会";
  topic.commentCount = 7;
  topic.kind = jubo::DetailTopic::kQuestionnaire;
  const CNewCommunityItem item(jubo::CommunityLogOf(topic));
  std::string date;
  std::string url;
  std::wstring title;
  item.GetDate(date);
  item.GetURL(url);
  item.GetTitle(title);
  EXPECT_EQ(date, "08月 07日");
  EXPECT_EQ(url, "http://jubo.example/view_enquete.pl?id=5&comment_count=7&comm_id=6");
  EXPECT_EQ(title, L"題(7) (会)");
}

}  // namespace
