/*
 * Turns a home-page result into the alert sentence: Summarize reduces it to the four counters and
 * one flag per item kind, and AppendAlertText writes the counters first, then the set flags in a
 * fixed order, then the closing phrase.
 */
#include "app/AlertMessageBuilder.h"

#include "common/IntToString.h"

#include <algorithm>

namespace jubo {
namespace {

// True when at least one community log entry has the given kind; each community flag calls this
// with one kind.
bool HasKind(const CHomeInfo& info, std::int8_t kind) {
  return std::any_of(info.communityLogs.begin(), info.communityLogs.end(),
                     [kind](const NewCommunityLog& post) { return post.kind == kind; });
}

// A zero count adds nothing. For example, head "新着メッセージ(" and count 3 add "新着メッセージ(3) ".
void AppendCount(std::string& text, const char* head, std::int32_t count) {
  if (count != 0) text += head + IntToStdString(count) + ") ";
}

}  // namespace

void CAlertMessageBuilder::Summarize(AlertSummary& out, const CHomeInfo& info) {
  out = AlertSummary{};
  out.newMessages = info.newMessageCount;
  out.newComments = info.newCommentDiaryCount;
  out.newAlbumComments = info.newAlbumCommentCount;
  out.newMovieComments = info.newMovieCommentCount;
  out.newDiary = !info.diaries.empty();
  out.newCommunityPost = HasKind(info, NewCommunityLog::kTopic);
  out.newEventPost = HasKind(info, NewCommunityLog::kEvent);
  out.newEnquetePost = HasKind(info, NewCommunityLog::kEnquete);
  out.newDiaryRes = !info.diaryComments.empty();
  out.newReview = !info.reviews.empty();
  out.newAlbum = !info.albums.empty();
  out.newMovie = !info.movies.empty();
  out.newFootprint = !info.visitors.visits.empty();
}

void CAlertMessageBuilder::AppendAlertText(const AlertSummary& summary, std::string& text) {
  AppendCount(text, "新着メッセージ(", summary.newMessages);
  AppendCount(text, "新着コメント(", summary.newComments);
  AppendCount(text, "新着アルバムコメント(", summary.newAlbumComments);
  AppendCount(text, "新着動画コメント(", summary.newMovieComments);
  // The order of this array fixes the order of the words in the sentence.
  const std::pair<bool, const char*> flags[] = {
      {summary.newDiary, "新着日記 "},
      {summary.newCommunityPost, "新着コミュ書込 "},
      {summary.newEventPost, "新着イベント書込 "},
      {summary.newEnquetePost, "新着アンケート書込 "},
      {summary.newDiaryRes, "新着日記レス^2 "},
      {summary.newReview, "新着レビュー "},
      {summary.newAlbum, "新着アルバム "},
      {summary.newMovie, "新着動画 "},
      {summary.newFootprint, "新しい足あと "},
  };
  for (const auto& [set, piece] : flags) {
    if (set) text += piece;
  }
  // Added even when no counter or flag is set, so an empty summary still yields "があります！".
  text += "があります！";
}

void CAlertMessageBuilder::BuildMessage(const CHomeInfo& info, std::string& text) {
  AlertSummary summary;
  Summarize(summary, info);
  AppendAlertText(summary, text);
}

}  // namespace jubo
