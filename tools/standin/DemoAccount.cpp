/*
 * Seeds a Model with a demo account whose pages are dated relative to platform::Now(), and moves
 * the account on one step per call. SeedDemoAccount assigns fixed entries to each model part and
 * then calls SeedDemoLists, which builds the friend and community lists from those parts.
 * AdvanceDemoAccount keeps its step count and next ids in a DemoState model part. It chooses the
 * acting friend, titles and community by the step modulo each table's size, and puts new items at
 * the front of the lists through AddNewest. The helpers build entries from the Person and
 * Community tables, so an entry's id and name always come from the same row.
 */
#include "tools/standin/DemoAccount.h"

#include "platform/Clock.h"
#include "tools/standin/CommentedDiaries.h"
#include "tools/standin/CommunityPosts.h"
#include "tools/standin/Counters.h"
#include "tools/standin/DemoLists.h"
#include "tools/standin/Favourites.h"
#include "tools/standin/FriendDiaries.h"
#include "tools/standin/LocalTimes.h"
#include "tools/standin/Messages.h"
#include "tools/standin/OwnDiaries.h"
#include "tools/standin/OwnProfile.h"
#include "tools/standin/Profile.h"
#include "tools/standin/Visitors.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace standin {
namespace {

// Items kept per list, so that a long demo stays small.
constexpr std::size_t kKeptItems = 50;

// An id with its display name, used for every friend who writes, visits, sends or comments.
struct Person {
  int id;
  const char* name;
};

struct Community {
  int id;
  const char* name;
};

// Four friends, so AdvanceDemoAccount's step % 4 picks each of them in turn.
const Person kFriends[] = {{2001, "はなこ"}, {2002, "じろう"}, {2003, "ゆき～"}, {2004, "㈱ジュボ広報①"}};
// Three communities, picked by step % 3 in AdvanceDemoAccount.
const Community kCommunities[] = {{6001, "㈱ジュボ愛好会"}, {6002, "東京オフ会～夏"}, {6003, "写真部①"}};

// What the steps have used so far.
struct DemoState {
  // Pre-incremented before use, so the first step is 1.
  int steps = 0;
  // Starts above the seeded friend diary ids 1001 to 1003, so stepped entries never reuse them.
  int nextDiaryId = 1101;
  // Starts above the seeded post ids 5001 to 5006.
  int nextPostId = 5101;
};

// Inserting at the front keeps each list newest first, as the pages show it.
template <class Item>
void AddNewest(std::vector<Item>& items, Item item) {
  items.insert(items.begin(), std::move(item));
  // Only the oldest tail is cut: a 51st item leaves 50, with the last one dropped.
  if (items.size() > kKeptItems) items.resize(kKeptItems);
}

// The id comes from messages.NewId(), so this must be given the same Messages part that will hold
// the message.
InboxMessage Message(Messages& messages, const Person& sender, const char* subject, const char* body,
                     const platform::LocalTime& received, MessageState state) {
  return InboxMessage{messages.NewId(), sender.id, sender.name, subject, body, received, state};
}

DiaryComment Comment(const Person& writer, const platform::LocalTime& written) {
  return DiaryComment{writer.id, writer.name, written};
}

// Community id and name, and author id and name, are copied from the table rows.
CommunityPost Post(int id, const Community& community, PostKind kind, const char* title, int comments,
                   const platform::LocalTime& posted, const Person& author, const char* body) {
  return CommunityPost{id, community.id, community.name, kind, title, comments, posted, author.id, author.name, body};
}

}  // namespace

// Each part it fills is assigned as a whole rather than appended to, and every time is an offset
// back from a single reading of now.
void SeedDemoAccount(Model& model) {
  using std::chrono::minutes;
  const platform::LocalTime now = platform::Now();
  // The friend and community counts given here are replaced at the end by SeedDemoLists, which
  // sets them to the sizes of the lists it builds.
  model.Part<Profile>() = Profile{true, 4, 3};
  // The album counter is 0, so the home page shows three counter lines and no album line.
  model.Part<Counters>() = Counters{2, 1, 0, 3};  // two of the seeded messages are unopened
  // Newest first: 20 minutes, one day and two days ago.
  model.Part<FriendDiaries>().entries = {
      {1001, kFriends[0].id, kFriends[0].name, "今日の①ランチ", MinutesBefore(now, minutes(20))},
      {1002, kFriends[1].id, kFriends[1].name, "㈱ジュボの新製品～速報", MinutesBefore(now, Days(1))},
      {1003, kFriends[2].id, kFriends[2].name, "夏休み", MinutesBefore(now, Days(2))},
  };
  // Kept newest first, so the first step's comment goes to 3002, the entry at the back.
  model.Part<CommentedDiaries>().entries = {
      {3001, kFriends[3].id, kFriends[3].name, "①回目の登山", 7, MinutesBefore(now, minutes(40))},
      {3002, kFriends[0].id, kFriends[0].name, "映画～感想", 15, MinutesBefore(now, Days(3))},
  };
  // Newest first, one hour to ten days back. One body holds "&" and "<", so any page that shows
  // post bodies gets characters that need escaping.
  model.Part<CommunityPosts>().posts = {
      Post(5001, kCommunities[0], PostKind::Topic, "自己紹介トピ①", 23, MinutesBefore(now, minutes(60)), kFriends[0],
           "はじめまして、はなこです。\n㈱ジュボで働いています～\nよろしくお願いします。"),
      Post(5002, kCommunities[1], PostKind::Event, "オフ会～夏", 4, MinutesBefore(now, Days(1)), kFriends[1],
           "日時：8月①日\n場所：未定"),
      Post(5003, kCommunities[2], PostKind::Questionnaire, "好きな色は？", 0, MinutesBefore(now, Days(4)), kFriends[2],
           "一つ選んでください。"),
      Post(5004, kCommunities[0], PostKind::Topic, "雑談～その①", 12, MinutesBefore(now, Days(6)), kFriends[3],
           "何でもどうぞ。\n\nA & B <歓迎>"),
      Post(5005, kCommunities[2], PostKind::Topic, "撮影会の相談", 3, MinutesBefore(now, Days(8)), kFriends[1],
           "次の撮影会の場所を決めましょう。"),
      Post(5006, kCommunities[0], PostKind::Topic, "㈱ジュボの歴史", 2, MinutesBefore(now, Days(10)), kFriends[2],
           "昔の話を集めます。\n思い出～どうぞ。"),
  };
  model.Part<OwnProfile>() = OwnProfile{"東京都", {"読書", "スポーツ観戦", "映画鑑賞"}, "IT関係",
                                        "はじめまして。\n㈱ジュボで働いています～"};
  // The four last logins, 30 minutes, 300 minutes, 2 days and 9 days ago, fall one in each of
  // LastLoginText's four bands.
  model.Part<Favourites>().users = {
      {kFriends[0].id, kFriends[0].name, MinutesBefore(now, minutes(30))},
      {kFriends[1].id, kFriends[1].name, MinutesBefore(now, minutes(300))},
      {kFriends[2].id, kFriends[2].name, MinutesBefore(now, Days(2))},
      {kFriends[3].id, kFriends[3].name, MinutesBefore(now, Days(9))},
  };
  Messages& messages = model.Part<Messages>();
  // Exactly two messages are Unopened, matching the seeded newMessages counter of 2.
  messages.inbox = {
      Message(messages, kFriends[0], "週末①の予定", "こんにちは。\n土曜日は空いていますか？～", MinutesBefore(now, minutes(15)),
              MessageState::Unopened),
      Message(messages, kFriends[1], "㈱ジュボの件", "資料を送ります。\nご確認ください。", MinutesBefore(now, Days(1)),
              MessageState::Unopened),
      Message(messages, kFriends[2], "写真ありがとう", "とても良かったです。", MinutesBefore(now, Days(3)), MessageState::Replied),
      Message(messages, kFriends[3], "お知らせ①", "来月の集まりについて。", MinutesBefore(now, Days(5)), MessageState::Opened),
  };
  OwnDiaries& diaries = model.Part<OwnDiaries>();
  // Ids are counted from nextId, with the newest highest. If nextId is N, the entries get N+2, N+1
  // and N. Comments are stored oldest first.
  diaries.entries = {
      {diaries.nextId + 2, "今日の①出来事", "晴れ～", MinutesBefore(now, minutes(90)), {Comment(kFriends[0], MinutesBefore(now, minutes(10)))}},
      {diaries.nextId + 1, "㈱ジュボに入社", "よろしく", MinutesBefore(now, Days(4)),
       {Comment(kFriends[1], MinutesBefore(now, Days(3))), Comment(kFriends[2], MinutesBefore(now, Days(2)))}},
      {diaries.nextId, "はじめての日記", "はじめまして", MinutesBefore(now, Days(20)), {}},
  };
  // Moved past the three ids just used, so a new own diary gets N+3.
  diaries.nextId += 3;
  Visitors& visitors = model.Part<Visitors>();
  visitors.totalAccesses = 1234;
  // One visit is 40 days old, so the list covers both recent and old visits.
  visitors.visits = {
      {MinutesBefore(now, minutes(5)), kFriends[0].id, kFriends[0].name},
      {MinutesBefore(now, minutes(120)), kFriends[2].id, kFriends[2].name},
      {MinutesBefore(now, Days(1)), kFriends[3].id, kFriends[3].name},
      {MinutesBefore(now, Days(40)), kFriends[1].id, kFriends[1].name},
  };
  // Must come last, because it reads the visitors, friend diaries, commented diaries and posts
  // filled above.
  SeedDemoLists(model);
}

void AdvanceDemoAccount(Model& model) {
  static const char* const kDiaryTitles[] = {"散歩①", "㈱ジュボの新サービス", "週末～予定"};
  static const char* const kPostTitles[] = {"質問～どなたか", "次回①の集まり", "㈱ジュボ祭りの感想"};
  static const char* const kMessageSubjects[] = {"お元気ですか①", "㈱ジュボの新サービス", "今度～ご飯でも"};
  const platform::LocalTime now = platform::Now();
  DemoState& state = model.Part<DemoState>();
  const int step = ++state.steps;
  // step % 4 picks the friend: step 1 is kFriends[1], step 4 is kFriends[0].
  const Person& writer = kFriends[step % std::size(kFriends)];
  const std::string number = std::to_string(step);

  // The title cycles with step % 3 and gets the step number. Step 1 takes kDiaryTitles[1] with "
  // 第1回".
  AddNewest(model.Part<FriendDiaries>().entries,
            FriendDiary{state.nextDiaryId++, writer.id, writer.name,
                        std::string(kDiaryTitles[step % std::size(kDiaryTitles)]) + " 第" + number + "回", now});

  std::vector<CommentedDiary>& commented = model.Part<CommentedDiaries>().entries;
  if (!commented.empty()) {
    // The commented diary that waited longest gets a comment and moves to the top.
    CommentedDiary diary = commented.back();
    commented.pop_back();
    diary.commentCount += 1;
    diary.lastComment = now;
    // The list's length is unchanged, so AddNewest never trims it here.
    AddNewest(commented, diary);
  }

  Visitors& visitors = model.Part<Visitors>();
  // The total grows by one each step, in step with the new visit below.
  ++visitors.totalAccesses;
  AddNewest(visitors.visits, Visit{now, writer.id, writer.name});

  Messages& messages = model.Part<Messages>();
  AddNewest(messages.inbox, Message(messages, writer, kMessageSubjects[step % std::size(kMessageSubjects)],
                                    "新しいメッセージです。\nお返事ください～", now, MessageState::Unopened));
  // Kept in step with the unopened message just added, so the home page count goes up by one.
  ++model.Part<Counters>().newMessages;

  std::vector<OwnDiary>& ownDiaries = model.Part<OwnDiaries>().entries;
  // front() is the newest own diary, because the entries are kept newest first.
  if (!ownDiaries.empty()) {
    std::vector<DiaryComment>& comments = ownDiaries.front().comments;
    // Comments are appended, so they stay oldest first; beyond 50, the oldest is erased from the
    // front.
    comments.push_back(Comment(writer, now));
    if (comments.size() > kKeptItems) comments.erase(comments.begin());
  }

  const Community& community = kCommunities[step % std::size(kCommunities)];
  // Cycles through PostKind values 0, 1 and 2 as the step goes on.
  const PostKind kind = static_cast<PostKind>(step % 3);
  AddNewest(model.Part<CommunityPosts>().posts,
            Post(state.nextPostId++, community, kind, kPostTitles[step % std::size(kPostTitles)], 0, now, writer,
                 "新しい書き込みです。\n皆さん～どうぞ。"));
  // Given the same step, so the list schedule in AdvanceDemoLists lines up with this one.
  AdvanceDemoLists(model, step);
}

}  // namespace standin
