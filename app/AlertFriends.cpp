#include "app/AlertUnit.h"

#include "app/ConsoleUnit.h"
#include "app/OptionContainerUnit.h"
#include "app/TempInfoContainerUnit.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadCommunityCommand.h"
#include "service/commands/ReadMyJuboCommand.h"
#include "service/commands/ReadMyProfileCommand.h"

// The main form's friend list, own profile and community list.
// The starters are here; the results are not handled yet: each handler reports its message
// to the console meanwhile.

namespace {

jubo::CAccount Account() {
  return OptionContainer ? jubo::CAccount(OptionContainer->Email, OptionContainer->Password) : jubo::CAccount({}, {});
}

}  // namespace

int TForm_Alert::OwnUserId() const {
  if (profilePending) return profileReadUserId_;
  return TempInfoContainer ? TempInfoContainer->MyProfile.userId : 0;
}

void TForm_Alert::StartReadMyJuboList() {
  if (myJuboListPending) return;
  myJuboListPending = true;
  myJuboListError.clear();
  myJuboList.clear();
  PushCommand(std::make_unique<jubo::CReadMyJuboCommand>(&myJuboList, Handle(), Account(), &myJuboListError));
  WakeWorker();
  LogInfoText(L"マイジュリストの読込みを開始しました。");
}

void TForm_Alert::StartReadMyProfile() {
  if (profilePending || !TempInfoContainer) return;
  profileError.clear();
  profileReadUserId_ = TempInfoContainer->MyProfile.userId;
  PushCommand(
      std::make_unique<jubo::CReadMyProfileCommand>(Handle(), Account(), &profileError, &TempInfoContainer->MyProfile));
  WakeWorker();
  profilePending = true;
  ++profileRetryCount;
  LogInfoText(L"プロフィールの読込みを開始しました。");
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

void TForm_Alert::OnMyJuboListRead(int resultCode) {
  ReportUnbuiltHandler("OnMyJuboListRead", jubo::kWmReadMyJuboCommand, resultCode);
}

void TForm_Alert::OnMyProfileRead(int resultCode) {
  ReportUnbuiltHandler("OnMyProfileRead", jubo::kWmReadMyProfileCommand, resultCode);
}

void TForm_Alert::OnCommunityListRead(int resultCode) {
  ReportUnbuiltHandler("OnCommunityListRead", jubo::kWmReadCommunityCommand, resultCode);
}
