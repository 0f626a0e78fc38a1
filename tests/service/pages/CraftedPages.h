#pragma once
// Hostile pages for each reader: the service's layout around lines that nearly match the
// readers' patterns and never quite do, as long as the line reader keeps them. Any member can
// put such text in a topic title, a diary title or a name, so these are what a parse must
// survive in bounded time. The tests and the benchmarks build them alike (EUC-JP bytes).
#include "platform/CodePage.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace crafted {

// The longest line the line reader hands out, and the length at which the body patterns of
// the topic list cost a backtracking search the most per byte.
inline constexpr std::size_t kLongLine = 32768;
inline constexpr std::size_t kBodyLine = 12000;

class PageWriter {
 public:
  void Line(const std::wstring& line) {
    std::string bytes;
    if (!platform::EncodeCodePage(platform::kCodePageEucJp, line, bytes)) throw std::runtime_error("not EUC-JP");
    page_ += bytes;
    page_ += "\r\n";
  }
  std::size_t Size() const { return page_.size(); }
  std::string Take() { return std::move(page_); }

  // Lines made of the units repeated, one unit a line in turn, each line ended by the tail,
  // until the page holds `until` bytes (the closing lines of the layout still fit in what
  // `reserve` leaves). A tail that holds the end of a pattern gets a line past the literal
  // pre-check, to the search itself.
  void Hostile(const std::vector<std::wstring>& units, std::size_t until, std::size_t lineLength = kLongLine,
               const std::wstring& tail = L"", std::size_t reserve = 512) {
    for (std::size_t n = 0; Size() + reserve < until; ++n) {
      const std::wstring& unit = units[n % units.size()];
      const std::size_t room = until - reserve - Size();
      const std::size_t length = room < lineLength ? room : lineLength;
      std::wstring line;
      while (line.size() + unit.size() + tail.size() <= length) line += unit;
      if (line.empty()) break;
      Line(line + tail);
    }
  }

 private:
  std::string page_;
};

// The home page: profile and counters, then the three update sections, each full of lines
// that start like its entries and never end like one.
inline std::string HomePage(std::size_t bytes) {
  PageWriter w;
  w.Line(L"<html><body>");
  w.Line(L"<!--[myProfile]-->");
  w.Line(L"<a href=\"show_profile.pl?id=12345\">");
  w.Line(L"<!--[juboInfo]-->");
  w.Line(L"<!--/[juboInfo]-->");
  w.Line(L"<!--[myjuboUpdate]-->");
  const std::size_t third = bytes / 3;
  w.Line(L"<h4>マイジュボ最新日記</h4>");
  w.Hostile({L"<dd><a href=\"view_diary.pl?id=1&owner_id=1\">t</a> (x"}, third);
  w.Line(L"<a href=\"new_friend_diary.pl\">");
  w.Line(L"<h4>最近コメントした日記</h4>");
  w.Hostile({L"<dd><a href=\"view_diary.pl?id=1&owner_id=1&comment_count=1\">t (1)</a> ("}, (third + 2 * third) / 2);
  w.Hostile({L"<dd><a href=\"view_diary.pl?id=1&owner_id=1&comment_count=1\">t (x)</a> ("}, 2 * third, kLongLine,
            L")</dd>");
  w.Line(L"<a href=\"new_comment.pl\">");
  w.Line(L"<h4>参加コミュニティの最新書き込み</h4>");
  w.Hostile({L"<dd><a href=\"view_bbs.pl?id=1&comment_count=1&comm_id=1\">t (1)</a> (x)</dd",
             L"<dd><a href=\"view_enquete.pl?id=1&comment_count=1&comm_id=1\">t (1)</a> ("},
            (2 * third + bytes) / 2);
  w.Hostile({L"<dd><a href=\"view_event.pl?id=1&comment_count=1&comm_id=1\">t (x)</a> ("}, bytes, kLongLine,
            L")</dd>");
  w.Line(L"<!--/[myjuboUpdate]-->");
  w.Line(L"</body></html>");
  return w.Take();
}

// The newest posts: post links whose title and community never close at the line's end.
inline std::string NewPostsPage(std::size_t bytes) {
  PageWriter w;
  w.Line(L"<html><body>");
  w.Line(L"<!--[NewBbsArea]-->");
  w.Hostile({L"<a href=\"view_enquete.pl?id=1&comment_count=1&comm_id=1\">t(1)</a> (c)</dd>x",
             L"<a href=\"view_event.pl?id=1&comment_count=1&comm_id=1\">t(1)</a> ("},
            bytes);
  w.Line(L"<!--/[NewBbsArea]-->");
  w.Line(L"</body></html>");
  return w.Take();
}

// A community's topic list: headings whose title and author links never close, then bodies
// full of tags that never end and emoji images that never are.
inline std::string TopicListPage(std::size_t bytes) {
  PageWriter w;
  w.Line(L"<html><body>");
  w.Line(L"<!--[BodyMainArea]-->");
  const std::size_t half = bytes / 2;
  w.Hostile({L"<span class=\"titleSpan\"><a href=\"view_bbs.pl?id=1&comm_id=1\" class=\"title\">",
             L"<a href=\"show_friend.pl?id=1\">x</a"},
            half);
  w.Line(L"<a href=\"show_friend.pl?id=1\">名</a>");
  w.Line(L"<dd>");
  w.Hostile({L"<img src=\"e\" alt=\"e\" class=\"emoji\"", L"<"}, bytes, kBodyLine);
  w.Line(L"</dd>");
  w.Line(L"<!--/[BodyMainArea]-->");
  w.Line(L"</body></html>");
  return w.Take();
}

// The visitor page: visit lines whose name link never closes.
inline std::string VisitorPage(std::size_t bytes) {
  PageWriter w;
  w.Line(L"<p>総アクセス数　：　<strong>1</strong></p>");
  w.Hostile({L"<span class=\"date\">1月1日 1:1</span><span class=\"name\"><a href=\"show_friend.pl?id=1\">"}, bytes);
  return w.Take();
}

// A login answer whose refresh instruction never closes.
inline std::string LoginAnswer(std::size_t bytes) {
  PageWriter w;
  w.Hostile({L"<meta http-equiv=\"refresh\" content=\"0;url="}, bytes);
  return w.Take();
}

}  // namespace crafted
