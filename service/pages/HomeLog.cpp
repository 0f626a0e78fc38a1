/*
 * Turns one parsed home page into the log of seen items and reads that log back by position.
 * Update rebuilds every list from the record, and each of the eight getters goes through At, which
 * answers a default entry past the end.
 */
#include "service/pages/HomeLog.h"

#include "service/pages/HomeInfo.h"

namespace jubo {
namespace {

// A copy of the i-th entry, or a value-initialized one (0, or {0, 0} for CIDCount) when i is
// negative or at or past the size; the cast to size_t happens only after i is known not to be
// negative.
template <class Entry>
Entry At(const std::vector<Entry>& list, int i) noexcept {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : Entry{};
}

}  // namespace

void CHomeLog::Update(const CHomeInfo& info) {
  *this = CHomeLog{};
  for (const NewDiary& diary : info.diaries) diaries.push_back(diary.id);
  for (const NewDiaryComment& diary : info.diaryComments) diaryComments.push_back({diary.id, diary.commentCount});
  for (const NewCommunityLog& post : info.communityLogs) {
    const CIDCount entry{post.topicId, post.commentCount};
    switch (post.kind) {
      case NewCommunityLog::kTopic: topics.push_back(entry); break;
      case NewCommunityLog::kEvent: events.push_back(entry); break;
      case NewCommunityLog::kEnquete: enquetes.push_back(entry); break;
      default: break;
    }
  }
  for (const NewAlbum& album : info.albums) albums.push_back(album.id);
  for (const NewReview& review : info.reviews) reviews.push_back(review.id);
  for (const NewMovie& movie : info.movies) movies.push_back(movie.id);
}

int CHomeLog::GetDiaryId(int i) const noexcept { return At(diaries, i); }
CIDCount CHomeLog::GetBbsIDCount(int i) const noexcept { return At(topics, i); }
CIDCount CHomeLog::GetEventIDCount(int i) const noexcept { return At(events, i); }
CIDCount CHomeLog::GetEnqueteIDCount(int i) const noexcept { return At(enquetes, i); }
CIDCount CHomeLog::GetDiaryResIDCount(int i) const noexcept { return At(diaryComments, i); }
int CHomeLog::GetAlbumId(int i) const noexcept { return At(albums, i); }
int CHomeLog::GetReviewId(int i) const noexcept { return At(reviews, i); }
int CHomeLog::GetMovieId(int i) const noexcept { return At(movies, i); }

}  // namespace jubo
