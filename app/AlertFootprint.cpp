#include "app/AlertUnit.h"
#include "app/ConsoleUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's visitor-log cycle.
// Not built yet: each handler and starter reports itself to the console, and a timer that
// ticks stops itself, so that the program stays quiet meanwhile.

void TForm_Alert::Timer_FootprintLogTimer() { Timer_FootprintLog.SetEnabled(false); }

void TForm_Alert::StartReadFootprintForInfo() { LogWarn("StartReadFootprintForInfo (not handled yet)"); }

void TForm_Alert::OnFootprintRead(int resultCode) {
  ReportUnbuiltHandler("OnFootprintRead", jubo::kWmReadFootprintCommand, resultCode);
}
