/*
 * Appends the log lines of one home-page check. WriteHomeLog takes the fixed CP932 texts from one
 * shared LogTexts and opens one LogFile with the time of the call. It then hands that LogFile the
 * four counters and every item list in record order. LogFile builds each line from byte pieces,
 * stamps it and flushes it. Titles and names are encoded per item, so an item without a CP932 form
 * drops only its own line.
 */
#include "service/pages/HomeLogWriter.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/OwnerOnlyPaths.h"

namespace {

using platform::kCodePageShiftJis;

// The CP932 bytes of the text; none when a character has no place there.
std::optional<std::string> Cp932(std::wstring_view text) {
  std::string bytes;
  // Anything from an embedded NUL on is cut off before encoding; with no NUL, find gives npos and
  // substr keeps the whole text.
  if (!platform::EncodeCodePage(kCodePageShiftJis, text.substr(0, text.find(L'\0')), bytes)) return std::nullopt;
  return bytes;
}

// The fixed pieces of the lines, in CP932.
struct LogTexts {
  // A fixed text that fails to encode becomes empty instead of failing the whole table.
  static std::string Of(std::wstring_view text) { return Cp932(text).value_or(std::string()); }

  const std::string messagesHead = Of(L" 新着メッセージが(");
  const std::string messagesTail = Of(L")件ありました。");
  const std::string commentedHead = Of(L" (");
  const std::string commentedTail = Of(L")件の日記に対して新着コメントがありました。");
  const std::string albumCommentsHead = Of(L" 新着アルバムコメントが(");
  const std::string albumCommentsTail = Of(L")件ありました。");
  const std::string movieCommentsHead = Of(L" 新着動画コメントが(");
  const std::string movieCommentsTail = Of(L")件ありました。");

  const std::string diaryLabel = Of(L" マイジュボ最新日記 : ");
  const std::string commentLabel = Of(L" 日記コメント記入履歴 : ");
  const std::string communityLabel = Of(L" コミュニティ最新書き込み : ");
  const std::string albumLabel = Of(L" マイジュボ最新アルバム : ");
  const std::string reviewLabel = Of(L" マイジュボ最新レビュー : ");
  const std::string movieLabel = Of(L" マイジュボ最新動画 : ");
  const std::string month = Of(L"月");
  const std::string day = Of(L"日 ");
  const std::string eventTag = Of(L"[イベント] ");
  const std::string enqueteTag = Of(L"[アンケート] ");
};

const LogTexts& Texts() {
  // Built on the first call; the language makes that first construction of a function-local static
  // thread-safe.
  static const LogTexts texts;
  return texts;
}

// Opened at its end. A missing file is made for the owner alone: it holds friends' names and
// diary and community titles.
std::ofstream OpenForAppending(const std::string& path) {
  platform::CreateOwnerOnlyFile(path);
  return std::ofstream(path, std::ios::binary | std::ios::app);
}

class LogFile {
 public:
  LogFile(const std::string& path, const platform::LocalTime& now) : file_(OpenForAppending(path)), now_(now) {}

  void Counter(int count, const std::string& head, const std::string& tail) {
    // A zero counter writes no line; a count of 3 gives head, "3", tail.
    if (count != 0) Line(head + std::to_string(count) + tail);
  }

  // One item: label, date, tag, title, "(", count and ") (" where given, name, ")".
  void Item(const std::string& label, const jubo::MonthDay& date, const std::string& tag, const std::wstring& title,
            const std::optional<int>& commentCount, const std::wstring& name) {
    const LogTexts& texts = Texts();
    const std::optional<std::string> titleBytes = Cp932(title);
    // A title or name without a CP932 form drops the whole item, so no partial line is written.
    if (!titleBytes) return;
    const std::optional<std::string> nameBytes = Cp932(name);
    if (!nameBytes) return;
    std::string line = label + std::to_string(date.month) + texts.month + std::to_string(date.day) + texts.day + tag +
                       *titleBytes + "(";
    // With a count of 5 the line ends "title(5) (name)"; without a count it ends "title(name)".
    if (commentCount) line += std::to_string(*commentCount) + ") (";
    line += *nameBytes + ")";
    Line(line);
  }

 private:
  void Line(const std::string& pieces) {
    // A stream that failed to open, or failed on an earlier write, stays failed, so every later
    // line of the call is skipped.
    if (!file_) return;
    // No separator follows the stamp: every head and label begins with a blank, and that blank
    // keeps the two apart.
    WriteLogTimeStamp(file_, now_);
    file_ << pieces << '\n';
    // Flushed line by line, so each written line reaches the file even if a later step of the call
    // throws.
    file_.flush();
  }

  std::ofstream file_;
  const platform::LocalTime now_;
};

}  // namespace

void WriteLogTimeStamp(std::ostream& out, const platform::LocalTime& time) {
  char stamp[64];
  // Zero-padded, fixed-width fields; month 3 prints as 03. snprintf keeps the text within the
  // 64-byte buffer.
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  out << stamp;
}

void WriteHomeLog(const jubo::CHomeInfo& info, const std::string& path) {
  try {
    const LogTexts& t = Texts();
    LogFile log(path, platform::Now());
    log.Counter(info.newMessageCount, t.messagesHead, t.messagesTail);
    log.Counter(info.newCommentDiaryCount, t.commentedHead, t.commentedTail);
    log.Counter(info.newAlbumCommentCount, t.albumCommentsHead, t.albumCommentsTail);
    log.Counter(info.newMovieCommentCount, t.movieCommentsHead, t.movieCommentsTail);
    for (const auto& d : info.diaries) log.Item(t.diaryLabel, d.date, {}, d.title, std::nullopt, d.ownerName);
    for (const auto& c : info.diaryComments) log.Item(t.commentLabel, c.date, {}, c.title, c.commentCount, c.ownerName);
    for (const auto& p : info.communityLogs) {
      // Only events and questionnaires get a tag; topics and any other kind go untagged.
      const std::string& tag = p.kind == jubo::NewCommunityLog::kEvent     ? t.eventTag
                               : p.kind == jubo::NewCommunityLog::kEnquete ? t.enqueteTag
                                                                           : std::string();
      log.Item(t.communityLabel, p.date, tag, p.title, p.commentCount, p.communityName);
    }
    for (const auto& a : info.albums) log.Item(t.albumLabel, a.date, {}, a.title, std::nullopt, a.name);
    for (const auto& r : info.reviews) log.Item(t.reviewLabel, r.date, {}, r.title, std::nullopt, r.name);
    for (const auto& m : info.movies) log.Item(t.movieLabel, m.date, {}, m.title, std::nullopt, m.name);
  } catch (...) {
    // The log is a convenience: nothing of it may disturb the check that called it.
  }
}
