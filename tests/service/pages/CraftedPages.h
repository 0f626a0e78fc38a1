#pragma once
// Hostile pages for each reader: the service's layout around lines that nearly match the
// readers' patterns and never quite do, as long as the line reader keeps them. Any member can
// put such text in a topic title, a diary title or a name, so these are what a parse must
// survive in bounded time. The tests and the benchmarks build them alike (EUC-JP bytes).
#include "service/pages/MessageState.h"
#include "tests/service/pages/PageBytes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace crafted {

// The longest line the line reader hands out, and the length at which the body patterns of
// the topic list cost a backtracking search the most per byte.
inline constexpr std::size_t kLongLine = 32768;
inline constexpr std::size_t kBodyLine = 12000;

class PageWriter : public testing_pages::PageWriter {
 public:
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
};

// <html><body>, what fill writes, </body></html>.
template <class Fill>
std::string LayoutPage(Fill fill) {
  PageWriter w;
  w.Line(L"<html><body>");
  fill(w);
  w.Line(L"</body></html>");
  return w.Take();
}

// The home page: profile and counters, then the three update sections, each full of lines
// that start like its entries and never end like one.
inline std::string HomePage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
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
  });
}

// The newest posts: post links whose title and community never close at the line's end.
inline std::string NewPostsPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[NewBbsArea]-->");
    w.Hostile({L"<a href=\"view_enquete.pl?id=1&comment_count=1&comm_id=1\">t(1)</a> (c)</dd>x",
               L"<a href=\"view_event.pl?id=1&comment_count=1&comm_id=1\">t(1)</a> ("},
              bytes);
    w.Line(L"<!--/[NewBbsArea]-->");
  });
}

// A community's topic list: headings whose title and author links never close, then bodies
// full of tags that never end and emoji images that never are.
inline std::string TopicListPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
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
  });
}

// The visitor page: visit lines whose name link never closes.
inline std::string VisitorPage(std::size_t bytes) {
  PageWriter w;
  w.Line(L"<p>総アクセス数　：　<strong>1</strong></p>");
  w.Hostile({L"<span class=\"date\">1月1日 1:1</span><span class=\"name\"><a href=\"show_friend.pl?id=1\">"}, bytes);
  return w.Take();
}

// The inbox: subject links that never close and sender cells that never end.
inline std::string InboxPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[messageListArea]-->");
    w.Hostile({L"<td class=\"subject\"><a href=\"view_message.pl?id=a1&box=inbox&page=1\">t</a",
               L"<td class=\"sender\">n</td"},
              bytes);
    w.Line(L"<!--/messageListArea-->");
  });
}

// The unopened messages: under an unopened icon, message links whose id is no id.
inline std::string UnopenedMessagesPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<td>" + jubo::StateMarkers().unopened + L"</td>");
    w.Hostile({L"<a href=\"view_message.pl?id=xa1&box=inbox&page=1\">",
               L"<a HREF=\"view_message.pl?id=a1&box=inbox&page=x"},
              bytes);
  });
}

// A message: head lines whose subject, sender and date never close, the sender, then a body of
// tags that never end and emoji images that never are.
inline std::string MessagePage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Hostile({L"<h3>s</h3", L"<a href=\"show_friend.pl?id=1\">n</a", L"<dd>1年1月1日 1時1分</d"}, bytes / 3);
    w.Line(L"<dd><a href=\"show_friend.pl?id=2001\">名</a></dd>");
    w.Line(L"<div id=\"message_body\" class=\"messageDetailBody FANCYURL_EMBED\">本文");
    w.Hostile({L"<img src=\"e\" alt=\"e\" class=\"emoji\"", L"<"}, bytes, kBodyLine);
    w.Line(L"<div class=\"formButtons01\">");
  });
}

// The comments on the own diaries: links whose title and nickname never close, whole or split
// over two lines.
inline std::string CommentListPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[ListCommentArea]-->");
    w.Hostile({L"<dd><a href=\"view_diary.pl?id=1&owner_id=1\">t</a>&nbsp;x"}, bytes / 2, kLongLine,
              L"</a>&nbsp;()</dd>");
    w.Hostile({L"t</a>&nbsp;x"}, bytes, kLongLine, L"</a>&nbsp;()</dd>");
    w.Line(L"<!--/[ListCommentArea]-->");
  });
}

// The diaries commented on: dates that never end, and links whose count is never a number.
inline std::string CommentedDiariesPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[NewCommentArea]-->");
    w.Hostile({L"1年1月1日&nbsp;1:1</d"}, bytes / 3, kLongLine, L"</dt>");
    w.Hostile({L"<dd><a href=\"view_diary.pl?id=1&owner_id=1&comment_count=1\">t(x)</a>&nbsp;("}, bytes, kLongLine,
              L")</dd>");
    w.Line(L"<!--/[NewCommentArea]-->");
  });
}

// The friends' diaries: links whose nickname never is.
inline std::string FriendDiariesPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[NewFriendDiaryArea]-->");
    w.Hostile({L"<dd><a href=\"view_diary.pl?id=1&owner_id=1\">t</a> x"}, bytes, kLongLine, L"</a> ()");
    w.Line(L"<!--/[NewFriendDiaryArea]-->");
  });
}

// The own diary list: titles whose edit link is never one, comment counts that are no number.
inline std::string OwnDiariesPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[BodyMainAreaMain]-->");
    w.Hostile({L"<dt><a href=\"view_diary.pl?id=1&owner_id=1\">t</a><span><a href=\"edit_diary.pl?id=x\">編集する</a>",
               L"<li><a href=\"view_diary.pl?id=1&owner_id=1#comment\">コメント（x）</a>"},
              bytes);
    w.Line(L"<!--/[BodyMainAreaMain]-->");
  });
}

// The favourite users: entries whose last login is neither within nor over.
inline std::string LastLoginsPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<h3>お気に入りユーザー一覧 (1件)</h3>");
    w.Hostile({L"<li><a href=\"show_friend.pl?id=1\" class=\"name\">n</a><span>&nbsp;<span>(1日前)</span></span></li>"},
              bytes);
  });
}

// The own profile: address notices on the site (`http://host[:port]`) whose id is no number,
// then name headings, each followed by a name that never meets its image.
inline std::string ProfilePage(std::size_t bytes, const std::wstring& site) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<div class=\"showMyProfile\">");
    w.Hostile({L"<p class=\"profileUrl\">(URL は " + site + L"/show_friend.pl?id=x です。)</p>"}, bytes / 3);
    w.Line(L"<!--[bodySide]-->");
    w.Line(L"<!--[Profile]-->");
    w.Hostile({L"<dt>名前</dt>", L"<dd>n<img sr"}, bytes);
    w.Line(L"<!--/[Profile]-->");
  });
}

// The joined communities: links whose picture never ends, names whose count is no number.
inline std::string CommunitiesPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<!--[MessageArea]-->");
    w.Hostile({L"<a href=\"view_community.pl?id=1\" style=\"background: url(x);", L"</div><span>c(x)</span>"}, bytes);
    w.Line(L"<!--/[BodyMainArea]-->");
  });
}

// The friend list: names whose count and links whose id are no number.
inline std::string FriendsPage(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Line(L"<div id=\"friendList\">");
    w.Hostile({L"<p>n(x)</p>", L"<a href=\"show_friend.pl?id=x\""}, bytes);
  });
}

// A form page of the message and diary writers: post keys that are no hexadecimal number and
// packed values that are empty.
inline std::string PostKeyForm(std::size_t bytes) {
  return LayoutPage([&](PageWriter& w) {
    w.Hostile({L"<input name=\"post_key\" type=\"hidden\" value=\"xyz\" />",
               L"<input type=\"hidden\" name=\"post_key\" value=\"xyz\" />",
               L"<input type=\"hidden\" name=\"packed\" value=\"\" />"},
              bytes);
  });
}

// A login answer whose refresh instruction never closes.
inline std::string LoginAnswer(std::size_t bytes) {
  PageWriter w;
  w.Hostile({L"<meta http-equiv=\"refresh\" content=\"0;url="}, bytes);
  return w.Take();
}

}  // namespace crafted
