#include "app/HomeFilter.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace jubo {
namespace {

// Walks the log's list from index 0 until an entry with id 0; each entry erases the first
// item it matches.
template <class Entry, class Item, class Get, class Matches>
void EraseLogged(const CHomeLog& log, Get get, std::vector<Item>& items, Matches matches) {
  for (int i = 0;; ++i) {
    const Entry entry = (log.*get)(i);
    if constexpr (std::is_same_v<Entry, int>) {
      if (entry == 0) return;
    } else {
      if (entry.id == 0) return;
    }
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return matches(entry, item); });
    if (found != items.end()) items.erase(found);
  }
}

template <class Item>
bool SameId(int id, const Item& item) {
  return item.id == id;
}

void ErasePostsOf(const CHomeLog& log, CIDCount (CHomeLog::*get)(int) const noexcept, std::int8_t kind,
                  std::vector<NewCommunityLog>& posts) {
  EraseLogged<CIDCount>(log, get, posts, [kind](const CIDCount& entry, const NewCommunityLog& post) {
    return post.topicId == entry.id && post.commentCount == entry.count && post.kind == kind;
  });
}

void EraseKind(std::vector<NewCommunityLog>& posts, std::int8_t kind) {
  std::erase_if(posts, [kind](const NewCommunityLog& post) { return post.kind == kind; });
}

}  // namespace

bool IsWhollyEmpty(const CHomeInfo& info) noexcept {
  return info.newMessageCount == 0 && info.newCommentDiaryCount == 0 && info.newAlbumCommentCount == 0 &&
         info.newMovieCommentCount == 0 && info.diaries.empty() && info.diaryComments.empty() &&
         info.communityLogs.empty() && info.albums.empty() && info.reviews.empty() && info.movies.empty() &&
         info.visitors.visits.empty();
}

void RunHomeFilters(const HomeFilterChain& chain, CHomeInfo& info) {
  for (IHomeFilter* filter : chain) filter->Filter(info);
}

void CBooleanHomeFileter::Filter(CHomeInfo& info) {
  if (dropMessageCount) info.newMessageCount = 0;
  if (dropCommentCount) info.newCommentDiaryCount = 0;
  if (dropAlbumCommentCount) info.newAlbumCommentCount = 0;
  if (dropDiary) info.diaries.clear();
  if (dropDiaryRes) info.diaryComments.clear();
  if (dropCommunity) EraseKind(info.communityLogs, NewCommunityLog::kTopic);
  if (dropEvent) EraseKind(info.communityLogs, NewCommunityLog::kEvent);
  if (dropEnquete) EraseKind(info.communityLogs, NewCommunityLog::kEnquete);
  if (dropAlbum) info.albums.clear();
  if (dropReview) info.reviews.clear();
  if (dropMovie) info.movies.clear();
  if (dropMovieCommentCount) info.newMovieCommentCount = 0;
}

void CDifferentialHomeFilter::Filter(CHomeInfo& info) {
  EraseLogged<int>(log, &CHomeLog::GetDiaryId, info.diaries, SameId<NewDiary>);
  EraseLogged<CIDCount>(log, &CHomeLog::GetDiaryResIDCount, info.diaryComments,
                        [](const CIDCount& entry, const NewDiaryComment& diary) {
                          return diary.id == entry.id && diary.commentCount == entry.count;
                        });
  ErasePostsOf(log, &CHomeLog::GetBbsIDCount, NewCommunityLog::kTopic, info.communityLogs);
  ErasePostsOf(log, &CHomeLog::GetEventIDCount, NewCommunityLog::kEvent, info.communityLogs);
  ErasePostsOf(log, &CHomeLog::GetEnqueteIDCount, NewCommunityLog::kEnquete, info.communityLogs);
  EraseLogged<int>(log, &CHomeLog::GetAlbumId, info.albums, SameId<NewAlbum>);
  EraseLogged<int>(log, &CHomeLog::GetReviewId, info.reviews, SameId<NewReview>);
  EraseLogged<int>(log, &CHomeLog::GetMovieId, info.movies, SameId<NewMovie>);
}

void CCommunityHomeFilter::Filter(CHomeInfo& info) {
  std::erase_if(info.communityLogs, [this](const NewCommunityLog& post) {
    return std::find(communityIds.begin(), communityIds.end(), post.communityId) == communityIds.end();
  });
}

}  // namespace jubo
