#include "app/AlertUnit.h"

#include "app/DatabaseFailure.h"
#include "common/AtScopeEnd.h"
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

// "A [3] さん、C [9] さんがマイジュからいなくなりました。" for the friends who left.
std::wstring FriendsLeftText(const std::vector<jubo::MyJubo>& left) {
  std::wstring text;
  for (const jubo::MyJubo& person : left) text += person.nickname + L" [" + IntToWString(person.userId) + L"] さん、";
  text.pop_back();
  return text + L"がマイジュからいなくなりました。";
}

}  // namespace

int TForm_Alert::OwnUserId() const { return TempInfoContainer ? TempInfoContainer->MyProfile.userId : 0; }

void TForm_Alert::StartReadMyJuboList() {
  if (myJuboListPending) return;
  myJuboListPending = true;
  myJuboListError.clear();
  myJuboList.clear();
  PushCommand(std::make_unique<jubo::CReadMyJuboCommand>(&myJuboList, Handle(), Account(), &myJuboListError));
  WakeWorker();
  LogInfoText(L"マイジュリストの読込みを開始しました。");
}

void TForm_Alert::OnMyJuboListRead(int resultCode) {
  const AtScopeEnd endRead([this] { myJuboListPending = false; });
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code != jubo::kResultSuccess) {
    if (code <= jubo::kResultFailed) LogWarn("マイジュリスト取得エラー " + myJuboListError);
    return;
  }
  LogInfoText(L"マイジュリストを取得しました。");
  if (!OptionContainer) return;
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

void TForm_Alert::StartReadMyProfile() {
  if (profilePending || !TempInfoContainer) return;
  profileError.clear();
  // The command fills a record of its own; the working state takes it once the read is done.
  profileRead = TempInfoContainer->MyProfile;
  PushCommand(std::make_unique<jubo::CReadMyProfileCommand>(Handle(), Account(), &profileError, &profileRead));
  WakeWorker();
  profilePending = true;
  ++profileRetryCount;
  LogInfoText(L"プロフィールの読込みを開始しました。");
}

void TForm_Alert::OnMyProfileRead(int resultCode) {
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code == jubo::kResultSuccess) {
    profilePending = false;
    LogInfoText(L"プロフィールを取得しました");
    if (TempInfoContainer) TempInfoContainer->MyProfile = profileRead;
    if (Form_Info) Form_Info->OnMyProfileReady();
    if (OptionContainer && !OptionContainer->Communities.items.empty()) {
      if (Form_Info) Form_Info->OnCommunityListReady();
    } else if (OwnUserId() != 0) {
      StartReadCommunityList();
    }
    return;
  }
  if (code <= jubo::kResultFailed) LogWarn("プロフィール取得エラー " + profileError);
  if (code == jubo::kResultLoginFailed) profileRetryCount = kMaxProfileReads;
  profilePending = false;
  if (profileRetryCount >= kMaxProfileReads) {
    platform::MessageBox("プロフィールページからIDの取得が出来ませんでした。", "Jubo Alert - エラー");
  } else {
    StartReadMyProfile();
  }
}

void TForm_Alert::StartReadCommunityList() {
  if (communityListPending) return;
  communityListPending = true;
  communityListError.clear();
  communityList.items.clear();
  PushCommand(std::make_unique<jubo::CReadCommunityCommand>(Handle(), Account(), &communityListError, &communityList,
                                                            OwnUserId()));
  WakeWorker();
  LogInfoText(L"コミュニティーリストの読込みを開始しました。");
}

void TForm_Alert::OnCommunityListRead(int resultCode) {
  const AtScopeEnd endRead([this] { communityListPending = false; });
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code != jubo::kResultSuccess) {
    if (code <= jubo::kResultFailed) LogWarn("コミュニティーリスト取得エラー " + communityListError);
    return;
  }
  // The reader's list opens with a placeholder (id 0) that is no community: it is not
  // cached, or the cached count would never match the home page's.
  std::vector<jubo::CommunityItem>& read = communityList.items;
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
  LogInfoText(L"コミュニティーリストを取得しました。");
}
