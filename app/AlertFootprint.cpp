#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's visitor-log cycle.
// Not built yet: each handler reports its message to the console, and a timer that
// ticks stops itself, so that the program stays quiet meanwhile.

void TForm_Alert::Timer_FootprintLogTimer() { Timer_FootprintLog.SetEnabled(false); }

void TForm_Alert::OnFootprintRead(int resultCode) {
  ReportUnbuiltHandler("OnFootprintRead", jubo::kWmReadFootprintCommand, resultCode);
}
