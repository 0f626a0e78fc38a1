#include "app/AlertUnit.h"
#include "app/FollowUpReads.h"

#include "app/DatabaseFailure.h"
#include "common/IntToString.h"
#include "platform/UiServices.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadCommunityCommand.h"
#include "service/commands/ReadMyJuboCommand.h"
#include "service/commands/ReadMyProfileCommand.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/InfoUnit.h"

#include <QString>

#include <algorithm>
#include <iterator>

// The main form's friend list, own profile and community list: read when the home page
// shows them missing or changed. The friend and community caches are replaced only by a
// read that found someone; the profile is read into a record of its own and copied into
// the working state here, on the main thread.

namespace {

constexpr int kMaxProfileReads = 5;

// A follow-up read's result by the shared rule: kept by keep on success; a failure's console
// line is all (no box).
template <class Record, class Keep>
void ReportFollowUp(CommandRead<Record>& read, int resultCode, Keep&& keep) {
  read.Report(
      resultCode,
      [&keep](int result) {
        if (result > 0) keep();
      },
      NoBox);
}

// "A [3] さん、C [9] さんがマイジュからいなくなりました。" for the friends who left.
std::wstring FriendsLeftText(const std::vector<jubo::MyJubo>& left) {
  std::wstring text;
  for (const jubo::MyJubo& person : left) text += person.nickname + L" [" + IntToWString(person.userId) + L"] さん、";
  text.pop_back();
  return text + L"がマイジュからいなくなりました。";
}

}  // namespace

int FollowUpReads::OwnUserId() const { return TempInfoContainer ? TempInfoContainer->MyProfile.userId : 0; }

void FollowUpReads::StartReadMyJuboList() {
  if (!form_.Reads().myJuboList.Take()) return;
  form_.Reads().myJuboList.Result().clear();
  form_.Reads().myJuboList.Queue(form_, [this](std::vector<jubo::MyJubo>& list, std::string& error) {
    return std::make_unique<jubo::CReadMyJuboCommand>(&list, form_.Handle(), form_.Account(), &error);
  });
}

void FollowUpReads::KeepMyJuboList() {
  if (!OptionContainer) return;
  std::vector<jubo::MyJubo>& myJuboList = form_.Reads().myJuboList.Result();
  if (!myJuboList.empty()) {
    std::vector<jubo::MyJubo>& cache = OptionContainer->MyJubos.items;
    if (!cache.empty()) {
      // Compared by user id alone: a friend who only changed the nickname is still there.
      std::sort(cache.begin(), cache.end());
      std::sort(myJuboList.begin(), myJuboList.end());
      std::vector<jubo::MyJubo> left;
      std::set_difference(cache.begin(), cache.end(), myJuboList.begin(), myJuboList.end(), std::back_inserter(left));
      if (!left.empty()) {
        platform::MessageBox(QString::fromStdWString(FriendsLeftText(left)).toStdString(), "マイジュさんについて");
      }
    }
    cache = myJuboList;
    try {
      OptionContainer->SaveMyJubos();
      OptionContainer->LoadMyJubos();
    } catch (const sqlite3plus::SqliteException& failure) {
      LogWarn("マイジュリスト保存エラー " + DatabaseFailureText(failure));
    }
  }
  OptionContainer->SaveAndNotify();
}

void FollowUpReads::StartReadMyProfile() {
  if (form_.Reads().profile.Pending() || !TempInfoContainer) return;
  form_.Reads().profile.Take();
  // The command fills a record of its own; the working state takes it once the read is done.
  ProfileRead& read = form_.Reads().profile.Result();
  read.profile = TempInfoContainer->MyProfile;
  ++read.retryCount;
  form_.Reads().profile.Queue(form_, [this](ProfileRead& record, std::string& error) {
    return std::make_unique<jubo::CReadMyProfileCommand>(form_.Handle(), form_.Account(), &error, &record.profile);
  });
}

void FollowUpReads::KeepMyProfile() {
  if (TempInfoContainer) TempInfoContainer->MyProfile = form_.Reads().profile.Result().profile;
  if (Form_Info) Form_Info->OnMyProfileReady();
  if (OptionContainer && !OptionContainer->Communities.items.empty()) {
    if (Form_Info) Form_Info->OnCommunityListReady();
  } else if (OwnUserId() != 0) {
    StartReadCommunityList();
  }
}

void FollowUpReads::StartReadCommunityList() {
  if (!form_.Reads().communityList.Take()) return;
  form_.Reads().communityList.Result().items.clear();
  form_.Reads().communityList.Queue(form_, [this](jubo::CCommunityList& list, std::string& error) {
    return std::make_unique<jubo::CReadCommunityCommand>(form_.Handle(), form_.Account(), &error, &list, OwnUserId());
  });
}

void FollowUpReads::KeepCommunityList() {
  // The reader's list opens with a placeholder (id 0) that is no community: it is not
  // cached, or the cached count would never match the home page's.
  std::vector<jubo::CommunityItem>& read = form_.Reads().communityList.Result().items;
  const auto first = !read.empty() && read.front().id == 0 ? std::next(read.begin()) : read.begin();
  if (first != read.end() && OptionContainer) {
    OptionContainer->Communities.items.assign(first, read.end());
    try {
      OptionContainer->UpdateCommunities();
      OptionContainer->LoadCommunities();
    } catch (const sqlite3plus::SqliteException& failure) {
      LogWarn("コミュニティーリスト保存エラー " + DatabaseFailureText(failure));
    }
  }
  if (Form_Info) Form_Info->OnCommunityListReady();
  // The success line comes once the list has been stored.
  LogInfo("コミュニティーリストを取得しました。");
}

void TForm_Alert::OnMyJuboListRead(int resultCode) {
  ReportFollowUp(reads_.myJuboList, resultCode, [this] { followUps_.KeepMyJuboList(); });
}

void TForm_Alert::OnMyProfileRead(int resultCode) {
  const auto code = static_cast<platform::WParam>(resultCode);
  ReportFollowUp(reads_.profile, resultCode, [this] { followUps_.KeepMyProfile(); });
  if (code == jubo::kResultSuccess) return;
  ProfileRead& read = reads_.profile.Result();
  if (code == jubo::kResultLoginFailed) read.retryCount = kMaxProfileReads;
  if (read.retryCount >= kMaxProfileReads) {
    platform::MessageBox("プロフィールページからIDの取得が出来ませんでした。", "Jubo Alert - エラー");
  } else {
    followUps_.StartReadMyProfile();
  }
}

void TForm_Alert::OnCommunityListRead(int resultCode) {
  ReportFollowUp(reads_.communityList, resultCode, [this] { followUps_.KeepCommunityList(); });
}
