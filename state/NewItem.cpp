/*
 * Builds the page address, title and date of each new-item entry from the record the entry copied,
 * and decides when two reports are one item. Community posts and commented diaries merge when
 * their identifying fields match, and take the other report's record when its comment count
 * differs. Diary and visit entries never merge. Every address starts at ServiceSite(), and every
 * date uses one month-day format.
 */
#include "state/NewItem.h"

#include "common/IntToString.h"
#include "service/http/ServiceHost.h"

#include <cstdio>

namespace jubo {
namespace {

std::string MonthDayText(int month, int day) {
  char text[48];
  // The buffer holds the UTF-8 of the two ideographs plus both numbers; month 3 and day 7 give
  // "03月 07日".
  std::snprintf(text, sizeof text, "%02d月 %02d日", month, day);
  return text;
}

std::string Number(int value) { return IntToStdString(value); }

}  // namespace

NewCommunityLog CommunityLogOf(const DetailTopic& topic) {
  NewCommunityLog post;
  post.date.month = topic.date.month;
  post.date.day = topic.date.day;
  post.title = topic.title;
  post.topicId = topic.topicId;
  post.communityId = topic.communityId;
  post.communityName = topic.communityName;
  post.commentCount = topic.commentCount;
  post.kind = topic.kind;
  return post;
}

// ---- Community post

bool CNewCommunityItem::Merge(const INewItem& other) {
  if (!other.IsKind(kCommunity)) return false;
  const auto* post = dynamic_cast<const CNewCommunityItem*>(&other);
  // The same post means the same topic, community and kind. The comment count is not part of the
  // identity.
  if (!post || post->topicId != topicId || post->communityId != communityId || post->kind != kind) return false;
  // Only a differing comment count replaces this entry's record. True is returned either way,
  // since it tells that both reports are one item.
  if (post->commentCount != commentCount) static_cast<NewCommunityLog&>(*this) = *post;
  return true;
}

void CNewCommunityItem::GetURL(std::string& url) const {
  // Any kind that is neither kTopic nor kEvent opens the enquete page.
  const char* page = kind == kTopic ? "/view_bbs.pl" : kind == kEvent ? "/view_event.pl" : "/view_enquete.pl";
  url = ServiceSite() + page + "?id=" + Number(topicId) + "&comment_count=" + Number(commentCount) +
        "&comm_id=" + Number(communityId);
}

void CNewCommunityItem::GetTitle(std::wstring& text) const {
  // Title "A", 3 comments and community "B" give "A(3) (B)".
  text = title + L"(" + IntToWString(commentCount) + L") (" + communityName + L")";
}

void CNewCommunityItem::GetDate(std::string& text) const { text = MonthDayText(date.month, date.day); }

// ---- Friend's diary

bool CNewDiaryItem::Merge(const INewItem& /*other*/) { return false; }

// Merge of a diary or a visit entry always returns false, so each such report stays an entry of
// its own.
void CNewDiaryItem::GetURL(std::string& url) const {
  url = ServiceSite() + "/view_diary.pl?id=" + Number(id) + "&owner_id=" + Number(ownerId);
}

void CNewDiaryItem::GetTitle(std::wstring& text) const { text = title + L"(" + ownerName + L")"; }

void CNewDiaryItem::GetDate(std::string& text) const { text = MonthDayText(date.month, date.day); }

// ---- Commented diary

bool CNewDiaryCommentItem::Merge(const INewItem& other) {
  if (!other.IsKind(kDiaryComment)) return false;
  const auto* diary = dynamic_cast<const CNewDiaryCommentItem*>(&other);
  if (!diary || diary->id != id || diary->ownerId != ownerId) return false;
  if (diary->commentCount != commentCount) static_cast<NewDiaryComment&>(*this) = *diary;
  return true;
}

void CNewDiaryCommentItem::GetURL(std::string& url) const {
  url = ServiceSite() + "/view_diary.pl?id=" + Number(id) + "&owner_id=" + Number(ownerId) +
        "&comment_count=" + Number(commentCount);
}

void CNewDiaryCommentItem::GetTitle(std::wstring& text) const {
  text = title + L"(" + IntToWString(commentCount) + L") (" + ownerName + L")";
}

void CNewDiaryCommentItem::GetDate(std::string& text) const { text = MonthDayText(date.month, date.day); }

// ---- Visit

bool CNewFootprintItem::Merge(const INewItem& /*other*/) { return false; }

void CNewFootprintItem::GetURL(std::string& url) const { url = ServiceSite() + "/show_friend.pl?id=" + Number(userId); }

void CNewFootprintItem::GetTitle(std::wstring& text) const {
  wchar_t time[32];
  // swprintf takes its size in wide characters, not bytes. Hour 9 and minute 5 give "09:05 " ahead
  // of the visitor's name.
  std::swprintf(time, sizeof time / sizeof time[0], L"%02d:%02d ", hour, minute);
  text = time + name;
}

void CNewFootprintItem::GetDate(std::string& text) const { text = MonthDayText(month, day); }

}  // namespace jubo
