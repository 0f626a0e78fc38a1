#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's check cycle and the home-page result.
// Not built yet: each handler reports its message to the console, and a timer that
// ticks stops itself, so that the program stays quiet meanwhile.

void TForm_Alert::Timer_CheckTimer() { Timer_Check.SetEnabled(false); }

void TForm_Alert::OnHomeRead(int resultCode) { ReportUnbuiltHandler("OnHomeRead", jubo::kWmReadCommand, resultCode); }
