/*
 * Reads the home page into a CHomeInfo in one forward pass over its lines. HomePageParser runs its
 * phases in a fixed order: it skips to the profile marker, reads the profile fields, reads the
 * new-item counters, then reads the update sections. Each phase consumes lines that later phases
 * never see. The patterns come from one never-destroyed HomePatterns instance. Parse fills a fresh
 * record and moves it in, and ReadHome feeds it the page read for the account.
 */
#include "service/pages/HomeReader.h"

#include "common/NeverDestroyed.h"
#include "platform/Clock.h"
#include "service/http/ImageHost.h"
#include "service/text/LineSearch.h"
#include "service/http/PageChecks.h"
#include "service/text/PageNumber.h"
#include "service/http/Session.h"

#include <boost/regex.hpp>

#include <memory>
#include <string>

namespace jubo {
namespace {

constexpr const char* kHomePath = "/home.pl";

// Markers and expressions of the home page, built once and only read afterwards.
struct HomePatterns {
  const std::wstring profileMarker = L"<!--[myProfile]-->";
  // Matched as this whole tag text with the image host built in, so a different host, attribute
  // order or size no longer sets premium.
  const std::wstring premiumBadge = L"<img src=\"http://" + std::wstring(kImageHost.begin(), kImageHost.end()) +
                                    L"/img/basic/icon/jubo_premium001.gif\" alt=\"jubo premium\" width=\"94\" "
                                    L"height=\"18\" />";
  const LinePattern friendCount{LR"re(マイジュボ\(([0-9]+)人\)<\/a>)re"};
  const LinePattern communityCount{LR"re(参加コミュニティ\(([0-9]+)件\)<\/a>)re"};
  const LinePattern ownUserId{LR"re(<a href="show_profile\.pl\?id=([0-9]+)")re"};
  const std::wstring infoMarker = L"<!--[juboInfo]-->";

  const std::wstring infoEndMarker = L"<!--/[juboInfo]-->";
  const LinePattern newMessages{LR"re(新着メッセージが([0-9]+)件あります！)re"};
  const LinePattern newCommentDiaries{LR"re(([0-9]+)件の日記に対して新着コメントがあります！)re"};
  const LinePattern newAlbumComments{LR"re(新着アルバムコメントが([0-9]+)件あります！)re"};
  const LinePattern newMovieComments{LR"re(新着動画コメントが([0-9]+)件あります！)re"};

  const std::wstring updateEndMarker = L"<!--/[myjuboUpdate]-->";
  const std::wstring diaryHeading = L"<h4>マイジュボ最新日記</h4>";
  const std::wstring commentHeading = L"<h4>最近コメントした日記</h4>";
  const std::wstring communityHeading = L"<h4>参加コミュニティの最新書き込み</h4>";

  const LinePattern dateLine{LR"re(<dt><span>([0-9]+)月([0-9]+)日</span></dt>)re"};
  const LinePattern timeLine{LR"re(<span>([0-9]+):([0-9]+)<\/span><\/dt>)re"};

  const std::wstring diaryMore = L"<a href=\"new_friend_diary.pl\"";
  // Group 3 is the title, group 4 the optional count, group 5 the owner name.
  const LinePattern diaryOneLine{
      LR"re(<dd><a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">(.+)( \([0-9]+\))?</a> \((.+)\)</dd>)re"};
  const LinePattern diaryLink{LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)">)re"};
  const LinePattern diaryTitle{LR"re((.+)( \([0-9]+\))?</a> \((.+)\)$)re"};

  const std::wstring commentMore = L"<a href=\"new_comment.pl\"";
  const LinePattern commentOneLine{
      LR"re(<dd><a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)&comment_count=([0-9]+)">(.+) \(([0-9]+)\)</a> \((.+)\)</dd>)re"};
  const LinePattern commentLink{
      LR"re(<a href="view_diary\.pl\?id=([0-9]+)&owner_id=([0-9]+)&comment_count=([0-9]+)">)re"};
  const LinePattern commentTitle{LR"re((.+) \(([0-9]+)\)$)re"};
  // Anchored at the line start, so only a line that begins with the closing tag completes a split
  // comment entry.
  const LinePattern commentWriter{LR"re(^<\/a> \((.+)\)$)re"};

  const std::wstring communityMore = L"<a href=\"new_bbs.pl\"";
  const LinePattern topic{
      LR"re(<dd><a href="view_bbs\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+) \(([0-9]+)\)<\/a> \((.+)\)</dd>)re"};
  const LinePattern event{
      LR"re(<dd><a href="view_event\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+) \(([0-9]+)\)<\/a> \((.+)\)</dd>)re"};
  const LinePattern enquete{
      LR"re(<dd><a href="view_enquete\.pl\?id=([0-9]+)&comment_count=([0-9]+)&comm_id=([0-9]+)">(.+) \(([0-9]+)\)<\/a> \((.+)\)</dd>)re"};
};

// Never destroyed: a worker left running at exit may still be reading a page.
const HomePatterns& Patterns() { return NeverDestroyed<HomePatterns>(); }

// One pass over the page, phase by phase; every phase ends with false at the end of the stream.
class HomePageParser {
 public:
  HomePageParser(CLineStream& stream, CHomeInfo& info) : stream_(stream), info_(info) {}

  void Run() {
    // Each phase returns false when the stream ends before its closing marker; the parse then
    // stops and keeps what was read so far.
    if (!ContainsLine(stream_, p_.profileMarker) || !ReadProfile() || !ReadCounters()) return;
    // Today's month and day are the date a bare time line gives an entry.
    const platform::LocalTime now = platform::Now();
    today_.month = now.month;
    today_.day = now.day;
    ReadUpdates();
  }

 private:
  bool Next() { return stream_.GetLine(line_); }
  // Next and Search share line_ and match_; Number and Text read the last successful Search, so
  // they are meaningful only right after it returns true.
  bool Search(const LinePattern& pattern) { return SearchLine(line_, match_, pattern); }
  int Number(int group) const { return CapturedNumber(match_[group]); }
  std::wstring Text(int group) const { return match_[group].str(); }

  bool ReadProfile() {
    while (Next()) {
      // The tests run in order and the first that holds wins, so each line sets at most one field.
      if (LineHasMarker(line_, p_.premiumBadge)) {
        info_.premium = true;
      } else if (Search(p_.friendCount)) {
        info_.friendCount = Number(1);
      } else if (Search(p_.communityCount)) {
        info_.communityCount = Number(1);
      } else if (Search(p_.ownUserId)) {
        info_.ownUserId = Number(1);
      } else if (LineHasMarker(line_, p_.infoMarker)) {
        return true;
      }
    }
    return false;
  }

  bool ReadCounters() {
    while (Next()) {
      // The end marker is tested first, so a counter on the end-marker line itself is not read.
      if (LineHasMarker(line_, p_.infoEndMarker)) {
        return true;
      } else if (Search(p_.newMessages)) {
        info_.newMessageCount = Number(1);
      } else if (Search(p_.newCommentDiaries)) {
        info_.newCommentDiaryCount = Number(1);
      } else if (Search(p_.newAlbumComments)) {
        info_.newAlbumCommentCount = Number(1);
      } else if (Search(p_.newMovieComments)) {
        info_.newMovieCommentCount = Number(1);
      }
    }
    return false;
  }

  void ReadUpdates() {
    bool more = true;
    // more turns false once a section reaches the end of the stream, and the loop then stops
    // without another read.
    while (more && Next()) {
      switch (
          FirstMarkerHeld(line_, {&p_.updateEndMarker, &p_.diaryHeading, &p_.commentHeading, &p_.communityHeading})) {
        case 0: return;
        case 1:
          more = ReadSection(info_.diaries, p_.diaryMore, [this](NewDiary& item) { return DiaryEntry(item); });
          break;
        case 2:
          more = ReadSection(info_.diaryComments, p_.commentMore,
                             [this](NewDiaryComment& item) { return CommentEntry(item); });
          break;
        case 3:
          more = ReadSection(info_.communityLogs, p_.communityMore,
                             [this](NewCommunityLog& item) { return CommunityEntry(item); });
          break;
        default: break;
      }
    }
  }

  // Reads one section up to its more-link (true) or the end of the stream (false). Every
  // completed entry is appended with the date seen since the entry before it.
  template <class Item, class EntryTests>
  bool ReadSection(std::vector<Item>& list, const std::wstring& moreLink, EntryTests entryTests) {
    Item item;
    while (Next()) {
      // The more-link ends the section even in the middle of an entry, and the half-filled item is
      // then dropped.
      if (LineHasMarker(line_, moreLink)) return true;
      if (Search(p_.dateLine)) {
        item.date.month = Number(1);
        item.date.day = Number(2);
      } else if (Search(p_.timeLine)) {
        item.date = today_;
      } else if (entryTests(item)) {
        list.push_back(item);
        // Reset so the next entry inherits neither this one's fields nor its date; an entry with
        // no date or time line before it keeps the default date.
        item = Item();
      }
    }
    return false;
  }

  // Each entry test returns true when the line completes the item.
  bool DiaryEntry(NewDiary& item) {
    // The one-line shape is tried first. For a split entry, the link line sets the ids and the
    // following title line completes the entry.
    if (Search(p_.diaryOneLine)) {
      item.id = Number(1);
      item.ownerId = Number(2);
      item.title = Text(3);
      item.ownerName = Text(5);
      return true;
    }
    if (Search(p_.diaryLink)) {
      item.id = Number(1);
      item.ownerId = Number(2);
      return false;
    }
    if (Search(p_.diaryTitle)) {
      item.title = Text(1);
      item.ownerName = Text(3);
      return true;
    }
    return false;
  }

  bool CommentEntry(NewDiaryComment& item) {
    if (Search(p_.commentOneLine)) {
      item.id = Number(1);
      item.ownerId = Number(2);
      item.commentCount = Number(3);
      item.title = Text(4);
      item.ownerName = Text(6);
      return true;
    }
    if (Search(p_.commentLink)) {
      item.id = Number(1);
      item.ownerId = Number(2);
      item.commentCount = Number(3);
      return false;
    }
    // The count in parentheses at the end of the line stays out of the title and is not stored;
    // commentCount keeps the link's value.
    if (Search(p_.commentTitle)) {
      item.title = Text(1);
      return false;
    }
    if (Search(p_.commentWriter)) {
      item.ownerName = Text(1);
      return true;
    }
    return false;
  }

  bool CommunityEntry(NewCommunityLog& item) {
    std::int8_t kind;
    if (Search(p_.topic)) {
      kind = NewCommunityLog::kTopic;
    } else if (Search(p_.event)) {
      kind = NewCommunityLog::kEvent;
    } else if (Search(p_.enquete)) {
      kind = NewCommunityLog::kEnquete;
    } else {
      return false;
    }
    // Group 1 is the post id, 2 the link's comment count, 3 the community id, 4 the title without
    // its trailing count, and 6 the community name; group 5, the count in the link text, is not
    // used.
    item.topicId = Number(1);
    item.commentCount = Number(2);
    item.communityId = Number(3);
    item.title = Text(4);
    item.communityName = Text(6);
    item.kind = kind;
    return true;
  }

  // Initialized from the shared instance; it does not depend on the other members.
  const HomePatterns& p_ = Patterns();
  CLineStream& stream_;
  CHomeInfo& info_;
  std::wstring line_;
  boost::wsmatch match_;
  // Set in Run before ReadUpdates, the only phase that reads it.
  MonthDay today_;
};

}  // namespace

void CHomeInfo::Parse(CLineStream& stream) {
  // Parsed aside and moved in whole, so an exception leaves the record as it was.
  CHomeInfo page;
  // The parser is a temporary working on the fresh record; the stream is left wherever the pass
  // stopped.
  HomePageParser(stream, page).Run();
  *this = std::move(page);
}

void ReadHome(const CAccount& account, CHomeInfo& info) {
  // If ReadPage throws, Parse never runs and info stays as it was; the stream is released when the
  // call returns.
  const std::unique_ptr<CLineStream> page = CSession::ReadPage(account, kHomePath);
  info.Parse(*page);
}

}  // namespace jubo
