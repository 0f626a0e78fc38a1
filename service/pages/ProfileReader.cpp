/*
 * Reads the user's own profile page into a JuboProfile. ReadMyProfile keeps only the user id,
 * resets everything else and requests the page for that id. ParseMyProfile first needs the
 * own-profile block, then looks for the notice that states the id before the side marker. From the
 * profile marker on, it reads the one line after each heading. The name comes from a pattern,
 * while hobby and job names become integer codes through the two lookup tables. The address line
 * is consumed but not stored.
 */
#include "service/pages/ProfileReader.h"

#include <boost/regex.hpp>
#include <cwctype>
#include <iterator>
#include <memory>

#include "common/IntToString.h"
#include "common/NeverDestroyed.h"
#include "service/http/PageChecks.h"
#include "service/http/ServiceHost.h"
#include "service/http/Session.h"
#include "service/text/LineSearch.h"
#include "service/text/PageNumber.h"

namespace jubo {
namespace {

// A job name as the page shows it, paired with the code stored for it.
struct Job {
  const wchar_t* name;
  int code;
};

// The service's names with the system's own codes, which the shop rankings share.
constexpr Job kJobs[] = {
    {L"IT関係", 1},        {L"事務系", 2},      {L"技術系", 3},   {L"営業・企画系", 4},  {L"クリエーター系", 5},
    {L"販売系", 6},        {L"サービス業", 7},  {L"ガテン系", 8}, {L"役員・管理職", 9},  {L"専門職", 10},
    {L"公務員", 11},       {L"教員", 12},       {L"自営業", 13},  {L"アーティスト", 14}, {L"フリーター", 15},
    {L"大学生・院生", 16}, {L"専門学校生", 17}, {L"主婦", 18},    {L"求職中", 19},       {L"その他", 0},
};

// The code of a hobby is its position here.
constexpr const wchar_t* kHobbies[] = {
    L"映画鑑賞",       L"スポーツ",   L"スポーツ観戦", L"音楽鑑賞",         L"カラオケ・バンド",
    L"料理",           L"グルメ",     L"お酒",         L"ショッピング",     L"ファッション",
    L"アウトドア",     L"ドライブ",   L"旅行",         L"アート",           L"習いごと",
    L"語学",           L"読書",       L"マンガ",       L"テレビ",           L"ゲーム",
    L"インターネット", L"ギャンブル", L"ペット",       L"美容・ダイエット",
};

struct ProfilePage {
  const std::string pathHead = "/show_profile.pl?id=";
  const std::wstring ownBlock = L"<div class=\"showMyProfile\">";
  const std::wstring sideMarker = L"<!--[bodySide]-->";
  const std::wstring profileMarker = L"<!--[Profile]-->";
  const std::wstring nameHeading = L"<dt>名前</dt>";
  const std::wstring addressHeading = L"<dt>現住所</dt>";
  const std::wstring hobbyHeading = L"<dt>趣味</dt>";
  const std::wstring jobHeading = L"<dt>職業</dt>";
  const std::wstring introductionHeading = L"<dt>自己紹介</dt>";
  const std::wstring profileEnd = L"<!--/[Profile]-->";
  const LinePattern name{LR"re(<dd>(.+)<img src)re"};
};

// Built once and never destroyed, like the other page readers' pattern sets.
const ProfilePage& Page() { return NeverDestroyed<ProfilePage>(); }

// The notice that states the profile's address on the service's host, "host[:port]" as the
// requests name it. The host can change between reads, so the expression is built per read;
// every character but a letter or digit is escaped, so the host is matched literally.
LinePattern UserIdNotice() {
  const std::string site = ServiceSite();
  const std::string host = site.substr(site.find("://") + 3);
  std::wstring escaped;
  for (const char c : host) {
    // Casting through unsigned char keeps a byte above 127 from turning into a negative wide
    // character.
    const wchar_t w = static_cast<unsigned char>(c);
    if (!std::iswalnum(w)) escaped += L'\\';
    escaped += w;
  }
  // Only the host part comes from the site; the scheme in the pattern is fixed, and capture 1 is
  // the user id.
  return LinePattern(LR"re(\(URL は http:\/\/)re" + escaped + LR"re(\/show_friend\.pl\?id=([0-9]+) です。\))re");
}

// Which field the line after a heading belongs to; kNone means no heading is pending.
enum class Heading { kNone, kName, kAddress, kHobbies, kJob };

}  // namespace

void JobNameToCode(const std::wstring& line, int& code) {
  for (const Job& job : kJobs) {
    // The first job in table order whose name occurs anywhere in the line wins.
    if (LineHasMarker(line, job.name)) {
      code = job.code;
      return;
    }
  }
}

void HobbyNamesToCodes(const std::wstring& line, std::vector<int>& codes) {
  // A line naming several hobbies yields several codes. The vector is appended to, not cleared, so
  // the caller resets it first, as ReadMyProfile does.
  for (std::size_t code = 0; code < std::size(kHobbies); ++code) {
    if (LineHasMarker(line, kHobbies[code])) codes.push_back(static_cast<int>(code));
  }
}

void ReadMyProfile(const CAccount& account, JuboProfile& profile) {
  // The id is saved because the reset below would clear it; an id of 0 means there is no id to
  // request.
  const int userId = profile.userId;
  profile = JuboProfile();
  profile.userId = userId;
  if (userId == 0) return;
  const std::unique_ptr<CLineStream> stream = CSession::ReadPage(account, Page().pathHead + IntToStdString(userId));
  ParseMyProfile(*stream, profile);
}

void ParseMyProfile(CLineStream& stream, JuboProfile& profile) {
  const ProfilePage& page = Page();
  // Without the own-profile block nothing is set. The reads below continue from where this search
  // stopped.
  if (!ContainsLine(stream, page.ownBlock)) return;

  const LinePattern notice = UserIdNotice();
  std::wstring line;
  boost::wsmatch match;
  while (stream.GetLine(line)) {
    // The first notice found sets the id. The side marker ends the search, so if no notice appears
    // before it, the id keeps the value ReadMyProfile restored.
    if (SearchLine(line, match, notice)) {
      profile.userId = CapturedNumber(match[1]);
      break;
    }
    if (LineHasMarker(line, page.sideMarker)) break;
  }

  // The search for the profile marker starts after whichever line ended the loop above.
  if (!ContainsLine(stream, page.profileMarker)) return;
  // Each heading governs exactly the one line after it.
  Heading heading = Heading::kNone;
  while (stream.GetLine(line)) {
    if (LineHasMarker(line, page.nameHeading)) {
      heading = Heading::kName;
      continue;
    }
    if (LineHasMarker(line, page.addressHeading)) {
      heading = Heading::kAddress;
      continue;
    }
    if (LineHasMarker(line, page.hobbyHeading)) {
      heading = Heading::kHobbies;
      continue;
    }
    if (LineHasMarker(line, page.jobHeading)) {
      heading = Heading::kJob;
      continue;
    }
    // The introduction heading ends the parse just as the profile end does, so nothing after it is
    // read.
    if (LineHasMarker(line, page.introductionHeading) || LineHasMarker(line, page.profileEnd)) return;
    switch (heading) {
      case Heading::kName:
        if (SearchLine(line, match, page.name)) profile.name = match.str(1);
        break;
      case Heading::kHobbies:
        HobbyNamesToCodes(line, profile.hobbyCodes);
        break;
      case Heading::kJob:
        JobNameToCode(line, profile.jobCode);
        break;
      case Heading::kAddress:
      case Heading::kNone:
        break;
    }
    // Cleared after every data line. For example, after the hobby heading only the next line is
    // scanned for hobby names, and the line after that is ignored.
    heading = Heading::kNone;
  }
}

}  // namespace jubo
