#include "app/AlertUnit.h"
#include "app/FootprintReads.h"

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
#include "windows/InfoFootprintPage.h"
#include "windows/InfoUnit.h"

#include <algorithm>
#include <cstdint>

// The main form's visitor-log cycle: on a cycle of its own the visitor page is read, every
// visit not stored yet goes into the visitor log, and the visits stored by this read alert
// and are listed as their switches say. The instant window's visitor page asks for the same
// read: one pending flag, one result and one handler serve both.

namespace {

constexpr int kMinFootprintInterval = 60000;

void CallInstantWindowBack(int result) {
  if (Form_Info) Form_Info->TabSheet_Footprint->OnFootprintListRead(result);
}

}  // namespace

void FootprintReads::StartReadFootprintForInfo() {
  if (form_.Reads().footprint.Pending()) {
    CallInstantWindowBack(0);
    return;
  }
  QueueFootprintRead("足あとの読込みを開始しました。");
}

void FootprintReads::QueueFootprintRead(const char* startedText) {
  if (!form_.Reads().footprint.Take()) return;
  form_.Reads().footprint.Result() = jubo::FootprintList{};
  form_.Reads().footprint.Queue(
      form_,
      [this](jubo::FootprintList& footprints, std::string& error) {
        return std::make_unique<jubo::CReadFootprintCommand>(form_.Handle(), form_.Account(), &error, &footprints);
      },
      startedText);
}

void FootprintReads::KeepFootprints() {
  jubo::FootprintList& footprints = form_.Reads().footprint.Result();
  if (OptionContainer && OptionContainer->EnableLoggingFootprint) {
    try {
      if (OptionContainer->EnableListFootprint || OptionContainer->EnableAlertFootprint) {
        jubo::CHomeInfo visitorHomeInfo;
        // Only visits that were committed come back: a store that was rolled back reports none,
        // and its visits are stored (and alerted) by a later read that still shows them.
        if (!jubo::FootprintTable::Store(footprints, &visitorHomeInfo.visitors)) {
          LogWarn("足あとを保存できませんでした。");
        }
        if (OptionContainer->EnableListFootprint) form_.Alerts().NotifyInstantList(visitorHomeInfo);
        if (OptionContainer->EnableAlertFootprint && !visitorHomeInfo.visitors.visits.empty()) {
          form_.Alerts().Summary().newFootprint = true;
          form_.Alerts().NotifyAlert(form_.Alerts().Summary());
        }
      } else if (!jubo::FootprintTable::Store(footprints, nullptr)) {
        LogWarn("足あとを保存できませんでした。");
      }
    } catch (const sqlite3plus::SqliteException& failure) {
      // The log cannot be kept: the window is told the read failed, and the cycle goes on.
      LogWarn(form_.Reads().footprint.Texts().failed + DatabaseFailureText(failure));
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

void TForm_Alert::Timer_FootprintLogTimer() {
  // Nothing can be read now: the timer stands still (it would only wake the program) until
  // what stands in the way has gone, and that arms it again: the settings dialog's
  // confirmation brings the account, the pending read's result ends the read, and the first
  // check after resuming arms both timers.
  if (!HasAccount() || reads_.footprint.Pending() || !running) {
    Timer_FootprintLog.SetEnabled(false);
    return;
  }
  Timer_FootprintLog.SetEnabled(false);
  Timer_FootprintLog.SetInterval(std::max(
      kMinFootprintInterval, platform::TimerInterval(std::int64_t{OptionContainer->FootprintLogCycle()} * 60000)));
  if (!OptionContainer->EnableLoggingFootprint) return;  // the timer stays still until armed again
  footprints_.QueueFootprintRead("足あとリストの読込みを開始しました。");
}

void TForm_Alert::OnFootprintRead(int resultCode) {
  // Whatever happens below, the cycle goes on and the next read may be queued.
  const AtScopeEnd armTimer([this] { Timer_FootprintLog.SetEnabled(true); });
  reads_.footprint.Report(resultCode, [this](int result) {
    if (result < 0) {
      if (TempInfoContainer) TempInfoContainer->Footprints = jubo::FootprintList{};
      CallInstantWindowBack(-1);
      return;
    }
    footprints_.KeepFootprints();
  });
}
