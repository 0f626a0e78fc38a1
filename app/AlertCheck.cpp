#include "app/AlertUnit.h"

#include "app/AlertWindow.h"
#include "app/HomeFilter.h"
#include "app/ResultErrorBox.h"
#include "platform/Clock.h"
#include "platform/OwnerOnlyPaths.h"
#include "platform/UiServices.h"
#include "platform/qt/ShowUnasked.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadCommand.h"
#include "service/commands/WaitCommand.h"
#include "service/pages/HomeLogWriter.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/ProgramFolder.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/SettingUnit.h"

#include <cstdio>
#include <filesystem>
#include <utility>

// The main form's check cycle and the home-page result.

namespace {

constexpr const char* kNoAccountText =
    "ログインIDとパスワードが設定されていません。\nIDとパスワードを設定してください。";
constexpr const char* kNoticeTitle = "Jubo Alert - お知らせ";
constexpr int kResumeFootprintInterval = 60000;

// jalogs/YYYYMM.txt in the program's folder; empty when the folder cannot be made. The log
// names friends, diaries and communities: the folder is the owner's alone.
std::filesystem::path MonthlyLogPath() {
  const std::filesystem::path folder = jubo::ProgramFolder() / "jalogs";
  if (!platform::CreateOwnerOnlyFolder(folder)) return {};
  const platform::LocalTime now = platform::Now();
  char name[32];
  std::snprintf(name, sizeof name, "%04d%02d.txt", now.year, now.month);
  return folder / name;
}

// Arms the timers when it goes, also when the handler ends by an exception: the cycle goes on.
class ArmTimersAtEnd {
 public:
  explicit ArmTimersAtEnd(TForm_Alert& form) : form_(form) {}
  ArmTimersAtEnd(const ArmTimersAtEnd&) = delete;
  ArmTimersAtEnd& operator=(const ArmTimersAtEnd&) = delete;
  ~ArmTimersAtEnd() { form_.ImportCookiesAndStartTimers(); }

 private:
  TForm_Alert& form_;
};

}  // namespace

bool TForm_Alert::HasAccount() const {
  return OptionContainer && !OptionContainer->Email.empty() && !OptionContainer->Password.empty();
}

jubo::CAccount TForm_Alert::Account() const {
  return OptionContainer ? jubo::CAccount(OptionContainer->Email, OptionContainer->Password) : jubo::CAccount({}, {});
}

void TForm_Alert::Timer_CheckTimer() {
  if (closing) return;
  if (!running) {
    alerts_.SetTrayIconIndex(kTrayIconPaused);
    // Once a cycle is enough for that, also when the pause came before the first check (the
    // 3 s of a first check would wake the program for as long as it stays paused); resuming
    // shortens the next tick to 3 s again.
    if (OptionContainer) Timer_Check.SetInterval(OptionContainer->Cycle());
    return;
  }
  if (!HasAccount()) {
    Timer_Check.SetEnabled(false);
    platform::MessageBox(kNoAccountText, kNoticeTitle, platform::MessageBoxCause::Program);
    if (Form_Setting) platform::ShowUnasked(*Form_Setting);  // as the tray's item, but unasked
    return;
  }
  Timer_Check.SetEnabled(false);
  // The settings dialog arms the timer at any time: a read still queued or running owns the
  // home read's record and error text, and its result arms the timer again.
  if (!reads_.homeRead.Take()) return;
  Timer_Check.SetInterval(OptionContainer->Cycle());

  if (OptionContainer->EnableListCommunity || OptionContainer->EnableAlertCommunity) {
    followUps_.StartTopicScan();
    PushCommand(std::make_unique<jubo::CWaitCommand>());
  }
  reads_.homeRead.Queue(*this, [this](jubo::CHomeInfo& homeInfo, std::string& error) {
    return std::make_unique<jubo::CReadCommand>(&homeInfo, Handle(), Account(), &error);
  });
}

void TForm_Alert::PM_PauseClick() {
  running = !running;
  if (!running) {
    alerts_.SetTrayIconIndex(kTrayIconPaused);
    LogInfoText(L"チェックを一時停止しました。");
    return;
  }
  // The alert icon while an alert is pending, whether or not the popup is still showing.
  alerts_.SetTrayIconIndex(alerts_.AlertPending() ? kTrayIconAlert : kTrayIconNormal);
  Timer_Check.SetInterval(kFirstCheckInterval);
  Timer_FootprintLog.SetInterval(kResumeFootprintInterval);
  LogInfoText(L"チェックを再開しました。");
}

void TForm_Alert::OnHomeRead(int resultCode) {
  const ArmTimersAtEnd arm(*this);
  reads_.homeRead.End();
  // Without the settings and the working state a page read is not even reported.
  if (resultCode == jubo::kResultSuccess && (!OptionContainer || !TempInfoContainer)) return;
  reads_.homeRead.Report(resultCode, [this](int result) {
    if (result > 0) KeepHomeInfo();
  });
}

void TForm_Alert::KeepHomeInfo() {
  jubo::CHomeInfo& homeInfo = reads_.homeRead.Result();
  if (jubo::IsWhollyEmpty(homeInfo)) return;

  // Follow-up reads. The profile read starts from the id the page shows.
  jubo::JuboProfile& profile = TempInfoContainer->MyProfile;
  if (!reads_.profile.Pending() && profile.userId == 0 && homeInfo.ownUserId != 0) {
    profile.userId = homeInfo.ownUserId;
    followUps_.StartReadMyProfile();
  }
  if (homeInfo.friendCount != 0 &&
      static_cast<std::size_t>(homeInfo.friendCount) != OptionContainer->MyJubos.items.size()) {
    followUps_.StartReadMyJuboList();
  }
  if (homeInfo.communityCount != 0 &&
      static_cast<std::size_t>(homeInfo.communityCount) != OptionContainer->Communities.items.size() &&
      followUps_.OwnUserId() != 0) {
    followUps_.StartReadCommunityList();
  }
  if (homeInfo.premium) TempInfoContainer->Premium = true;

  if (OptionContainer->EnableOutputLogs) {
    const std::filesystem::path path = MonthlyLogPath();
    if (!path.empty()) {
      jubo::CHomeInfo newItems = homeInfo;
      jubo::CDifferentialHomeFilter sinceLastCheck;
      sinceLastCheck.log = alerts_.WorkingHomeLog();
      sinceLastCheck.Filter(newItems);
      WriteHomeLog(newItems, path.string());
    }
  }

  if (OptionContainer->EnablePopupReceiveMessage && homeInfo.newMessageCount > 0) {
    homeInfo.newMessageCount = 0;  // the messages open in windows instead of alerting
    followUps_.StartReadNewMessages();
  }

  alerts_.NotifyHomeInfo(homeInfo);
}
