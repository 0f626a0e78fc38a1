/*
 * Runs the home-page read in the attempt loop on the worker, then posts its result code to the
 * window; the record and the error text are read there after the message.
 */
#include "service/commands/ReadCommand.h"

#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/HomeReader.h"

namespace jubo {

CReadCommand::CReadCommand(CHomeInfo* home, platform::WindowHandle window, CAccount account, std::string* errorText)
    : home_(home), window_(window), account_(std::move(account)), errorText_(errorText) {}

void CReadCommand::Execute() {
  const platform::WParam code = RunAttempts([this] { ReadHome(account_, *home_); }, errorText_);
  platform::PostMessage(window_, kWmReadCommand, code, 0);
}

}  // namespace jubo
