#include "app/AlertUnit.h"
#include "app/ConsoleUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's friend list, own profile and community list.
// Not built yet: each handler and starter reports itself to the console meanwhile.

void TForm_Alert::StartReadMyJuboList() { LogWarn("StartReadMyJuboList (not handled yet)"); }

void TForm_Alert::OnMyJuboListRead(int resultCode) {
  ReportUnbuiltHandler("OnMyJuboListRead", jubo::kWmReadMyJuboCommand, resultCode);
}

void TForm_Alert::OnMyProfileRead(int resultCode) {
  ReportUnbuiltHandler("OnMyProfileRead", jubo::kWmReadMyProfileCommand, resultCode);
}

void TForm_Alert::OnCommunityListRead(int resultCode) {
  ReportUnbuiltHandler("OnCommunityListRead", jubo::kWmReadCommunityCommand, resultCode);
}
