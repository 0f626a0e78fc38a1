#include "app/AlertUnit.h"
#include "service/commands/CommandMessages.h"

// The main form's sending and reading of messages.
// Not built yet: each handler reports its message to the console meanwhile.

void TForm_Alert::OnMessageSent(int resultCode) {
  ReportUnbuiltHandler("OnMessageSent", jubo::kWmSendMessageCommand, resultCode);
}

void TForm_Alert::OnNewMessagesRead(int resultCode) {
  ReportUnbuiltHandler("OnNewMessagesRead", jubo::kWmReadNewMessageCommand, resultCode);
}

void TForm_Alert::OnMessageRead(int resultCode) {
  ReportUnbuiltHandler("OnMessageRead", jubo::kWmReadMessageCommand, resultCode);
}
