#include "app/AlertUnit.h"

#include "app/DatabaseFailure.h"
#include "app/ResultErrorBox.h"
#include "common/AtScopeEnd.h"
#include "platform/UiServices.h"
#include "platform/qt/Timer.h"
#include "service/commands/CommandMessages.h"
#include "service/commands/ReadFootprintCommand.h"
#include "service/tables/FootprintTable.h"
#include "state/ConsoleUnit.h"
#include "state/OptionContainerUnit.h"
#include "state/TempInfoContainerUnit.h"
#include "windows/InfoUnit.h"

#include <algorithm>
#include <cstdint>

// The main form's visitor-log cycle: on a cycle of its own the visitor page is read, every
// visit not stored yet goes into the visitor log, and the visits stored by this read alert
// and are listed as their switches say. The instant window's visitor page asks for the same
// read: one pending flag, one result and one handler serve both.

namespace {

constexpr const char* kReadFailed = "足あと取得エラー ";
constexpr int kMinFootprintInterval = 60000;

void CallInstantWindowBack(int result) {
  if (Form_Info) Form_Info->OnFootprintListRead(result);
}

}  // namespace

void TForm_Alert::Timer_FootprintLogTimer() {
  // Nothing can be read now: the timer stands still (it would only wake the program) until
  // what stands in the way has gone, and that arms it again: the settings dialog's
  // confirmation brings the account, the pending read's result ends the read, and the first
  // check after resuming arms both timers.
  if (!HasAccount() || footprintPending || !running) {
    Timer_FootprintLog.SetEnabled(false);
    return;
  }
  Timer_FootprintLog.SetEnabled(false);
  Timer_FootprintLog.SetInterval(std::max(
      kMinFootprintInterval, platform::TimerInterval(std::int64_t{OptionContainer->FootprintLogCycle()} * 60000)));
  if (!OptionContainer->EnableLoggingFootprint) return;  // the timer stays still until armed again
  QueueFootprintRead(L"足あとリストの読込みを開始しました。");
}

void TForm_Alert::StartReadFootprintForInfo() {
  if (footprintPending) {
    CallInstantWindowBack(0);
    return;
  }
  QueueFootprintRead(L"足あとの読込みを開始しました。");
}

void TForm_Alert::QueueFootprintRead(const wchar_t* startedText) {
  footprintPending = true;
  footprintError.clear();
  footprints = jubo::FootprintList{};
  PushCommand(std::make_unique<jubo::CReadFootprintCommand>(Handle(), Account(), &footprintError, &footprints));
  WakeWorker();
  LogInfoText(startedText);
}

void TForm_Alert::OnFootprintRead(int resultCode) {
  // Whatever happens below, the cycle goes on and the next read may be queued.
  const AtScopeEnd endRead([this] {
    footprintPending = false;
    Timer_FootprintLog.SetEnabled(true);
  });
  const auto code = static_cast<platform::WParam>(resultCode);
  if (code != jubo::kResultSuccess) {
    if (code > jubo::kResultFailed) return;
    LogWarn(kReadFailed + footprintError);
    if (TempInfoContainer) TempInfoContainer->Footprints = jubo::FootprintList{};
    CallInstantWindowBack(-1);
    ShowResultErrorBox(code, footprintError);
    return;
  }

  LogInfoText(L"足あとを取得しました。");
  if (OptionContainer && OptionContainer->EnableLoggingFootprint) {
    try {
      if (OptionContainer->EnableListFootprint || OptionContainer->EnableAlertFootprint) {
        visitorHomeInfo = jubo::CHomeInfo{};
        // Only visits that were committed come back: a store that was rolled back reports none,
        // and its visits are stored (and alerted) by a later read that still shows them.
        if (!jubo::FootprintTable::Store(footprints, &visitorHomeInfo.visitors)) {
          LogWarn("足あとを保存できませんでした。");
        }
        if (OptionContainer->EnableListFootprint) NotifyInstantList(visitorHomeInfo);
        if (OptionContainer->EnableAlertFootprint && !visitorHomeInfo.visitors.visits.empty()) {
          alertSummary.newFootprint = true;
          NotifyAlert(alertSummary);
        }
      } else if (!jubo::FootprintTable::Store(footprints, nullptr)) {
        LogWarn("足あとを保存できませんでした。");
      }
    } catch (const sqlite3plus::SqliteException& failure) {
      // The log cannot be kept: the window is told the read failed, and the cycle goes on.
      LogWarn(kReadFailed + DatabaseFailureText(failure));
      footprints = jubo::FootprintList{};
      if (TempInfoContainer) TempInfoContainer->Footprints = jubo::FootprintList{};
      CallInstantWindowBack(-1);
      return;
    }
  }
  if (TempInfoContainer) TempInfoContainer->Footprints = footprints;
  footprints = jubo::FootprintList{};
  CallInstantWindowBack(1);
}
