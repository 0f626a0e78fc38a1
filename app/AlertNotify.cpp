#include "app/AlertUnit.h"

// The main form's alert summary, the notifiers and the acknowledgement.
// Not built yet: the popup's timer stops itself when it ticks.

void TForm_Alert::Timer_AlertWinHideTimer() { Timer_AlertWinHide.SetEnabled(false); }
