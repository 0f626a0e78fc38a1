/*
 * Pairs each page reader with a function that builds its crafted page and a check of what the
 * reader must produce, all held in one static list. Each check first seeds the reader's outputs
 * with values other than the expected ones, such as a one-element list, a true flag, a nonzero id,
 * or an "old" or "kept" string. It then calls the reader and compares every output. This way a
 * reader that clears or resets an output can be told apart from one that leaves it untouched.
 */
#pragma once
// Each reader with its crafted page (CraftedPages.h) and what it must make of it: the tests
// check the result, the benchmark times the parse.
#include "service/http/PageChecks.h"
#include "service/http/ServiceHost.h"
#include "service/pages/CommunityListReader.h"
#include "service/pages/DiaryPublisher.h"
#include "service/pages/DiarySummaryReaders.h"
#include "service/pages/FootprintReader.h"
#include "service/pages/HomeInfo.h"
#include "service/pages/InboxListReader.h"
#include "service/pages/LastLoginReader.h"
#include "service/pages/MessageReader.h"
#include "service/pages/MessageSender.h"
#include "service/pages/MyDiaryListReader.h"
#include "service/pages/MyJuboListReader.h"
#include "service/pages/NewTopicListReader.h"
#include "service/pages/ProfileReader.h"
#include "service/pages/TopicBBSListReader.h"
#include "service/text/LineStream.h"
#include "tests/service/pages/CraftedPages.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace crafted {

struct Reader {
  // Becomes the gtest parameter name through the instantiation's name generator, so it must be
  // unique: "MessageForm" and "DiaryForm" share PostKeyForm but differ here.
  const char* name;
  // Takes a size in bytes; the tests ask for 512 * 1024 and 64 * 1024.
  std::function<std::string(std::size_t)> page;
  // Parses the page; true when the result is what the page holds.
  std::function<bool(jubo::CLineStream&)> parse;
};

// Lets gtest print a Reader by its name in failure messages instead of dumping its bytes.
inline void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

// Starts from one default summary, so an empty list afterwards shows that the parser cleared the
// list rather than merely appending nothing.
inline bool NoDiaries(void (*parse)(jubo::CLineStream&, std::vector<jubo::DiarySummary>&), jubo::CLineStream& stream) {
  std::vector<jubo::DiarySummary> list(1);
  parse(stream, list);
  return list.empty();
}

// Built once on first call as a function-local static and handed out by const reference, so every
// caller iterates the same vector.
inline const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"Home", HomePage,
       [](jubo::CLineStream& stream) {
         jubo::CHomeInfo info;
         info.Parse(stream);
         // The own user id must still be read while no diary, comment or community item is taken
         // from the page.
         return info.ownUserId == 12345 && info.diaries.empty() && info.diaryComments.empty() &&
                info.communityLogs.empty();
       }},
      {"NewPosts", NewPostsPage,
       [](jubo::CLineStream& stream) {
         std::vector<jubo::DetailTopic> posts;
         // Seeded with -1 so that next == 0 proves the reader wrote it.
         int next = -1;
         jubo::ParseNewTopicList(stream, posts, next);
         return posts.empty() && next == 0;
       }},
      {"TopicList", TopicListPage,
       [](jubo::CLineStream& stream) {
         std::vector<jubo::TopicSummary> topics;
         jubo::ParseTopicBBSList(stream, topics);
         // One topic: the heading lines never matched, the one author line did.
         return topics.size() == 1 && topics[0].authorName == L"名" && topics[0].title.empty() &&
                !topics[0].body.empty();
       }},
      {"Visitors", VisitorPage,
       [](jubo::CLineStream& stream) {
         jubo::FootprintList list;
         jubo::ParseFootprints(stream, list);
         // The total is read as 1, but none of the crafted lines may become a visit.
         return list.totalAccesses == 1 && list.visits.empty();
       }},
      {"LoginAnswer", LoginAnswer,
       [](jubo::CLineStream& stream) {
         // GetRefreshUrl must return false and leave the seeded address untouched when it finds no
         // refresh URL.
         std::wstring address = L"kept";
         return !jubo::GetRefreshUrl(stream, address) && address == L"kept";
       }},
      {"Inbox", InboxPage,
       [](jubo::CLineStream& stream) {
         // One stale item and a true flag, both of which the reader must reset.
         std::vector<jubo::MessageListItem> items(1);
         bool hasNext = true;
         jubo::ParseInboxMessageList(stream, items, hasNext);
         return items.empty() && !hasNext;
       }},
      {"UnopenedMessages", UnopenedMessagesPage,
       [](jubo::CLineStream& stream) {
         // The stale id must be cleared even though nothing new is found.
         std::vector<std::wstring> ids{L"old"};
         jubo::ParseNewMessageList(stream, ids);
         return ids.empty();
       }},
      {"Message", MessagePage,
       [](jubo::CLineStream& stream) {
         jubo::ReceiveMessage message;
         jubo::ParseMessage(stream, message);
         // The one sender line and the body; no subject or date ever closed.
         return message.senderId == 2001 && message.senderName == L"名" && message.subject.empty() &&
                message.year == 0 && message.body.starts_with(L"本文") && message.body.size() > 2;
       }},
      {"CommentList", CommentListPage,
       [](jubo::CLineStream& stream) { return NoDiaries(jubo::ParseCommentList, stream); }},
      {"CommentedDiaries", CommentedDiariesPage,
       [](jubo::CLineStream& stream) { return NoDiaries(jubo::ParseDiaryResList, stream); }},
      {"FriendDiaries", FriendDiariesPage,
       [](jubo::CLineStream& stream) { return NoDiaries(jubo::ParseNewFriendDiaryList, stream); }},
      {"OwnDiaries", OwnDiariesPage,
       [](jubo::CLineStream& stream) {
         std::vector<jubo::DiaryItem> items(1);
         bool hasNext = true;
         // Seeded with 1; the reader must write 0 when it finds no own id.
         int ownId = 1;
         jubo::ParseMyDiaryList(stream, items, hasNext, ownId);
         return items.empty() && !hasNext && ownId == 0;
       }},
      {"LastLogins", LastLoginsPage,
       [](jubo::CLineStream& stream) {
         std::vector<jubo::LastLoginTime> users(1);
         bool hasNext = false;  // the reader only ever sets it
         jubo::ParseLastLoginTimes(stream, users, hasNext);
         return users.empty() && !hasNext;
       }},
      {"Profile",
       [](std::size_t bytes) {
         const std::string site = jubo::ServiceSite();
         // Widens the site string one char per wide char, so the page is built for whatever
         // ServiceSite returns.
         return ProfilePage(bytes, std::wstring(site.begin(), site.end()));
       },
       [](jubo::CLineStream& stream) {
         jubo::JuboProfile profile;
         profile.userId = 7;
         // The reader must keep the caller's userId and leave every other field equal to a
         // default-built profile, which the comparison with expected checks field by field.
         jubo::ParseMyProfile(stream, profile);
         jubo::JuboProfile expected;
         expected.userId = 7;
         return profile == expected;
       }},
      {"Communities", CommunitiesPage,
       [](jubo::CLineStream& stream) {
         jubo::CCommunityList communities;
         int next = -1;
         // ParseCommunityList must also report success for a page that holds no community.
         return jubo::ParseCommunityList(communities, stream, next) && communities.items.empty() && next == 0;
       }},
      {"Friends", FriendsPage,
       [](jubo::CLineStream& stream) {
         std::vector<jubo::MyJubo> friends;
         int next = -1;
         return jubo::ParseMyJuboList(friends, stream, next) && friends.empty() && next == 0;
       }},
      {"MessageForm", PostKeyForm,
       [](jubo::CLineStream& stream) {
         std::wstring key = L"old";
         jubo::ParseMessagePostKey(stream, key);
         // The stale key must be cleared when the form holds no post key.
         return key.empty();
       }},
      {"DiaryForm", PostKeyForm,
       [](jubo::CLineStream& stream) {
         std::wstring key = L"old";
         std::wstring packed = L"kept";
         jubo::ParseDiaryPostKeys(stream, key, packed);
         // Unlike the message form, this reader clears the key but leaves the packed string as it
         // was.
         return key.empty() && packed == L"kept";
       }},
  };
  return readers;
}

}  // namespace crafted
