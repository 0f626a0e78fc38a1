/*
 * Reads the whole friend list in the attempt loop and posts the result code to the window.
 */
#include "service/commands/ReadMyJuboCommand.h"

#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/MyJuboListReader.h"

namespace jubo {

CReadMyJuboCommand::CReadMyJuboCommand(std::vector<MyJubo>* friends, platform::WindowHandle window, CAccount account,
                                       std::string* errorText)
    : friends_(friends), window_(window), account_(std::move(account)), errorText_(errorText) {}

void CReadMyJuboCommand::Execute() {
  // The reader fills friends_ on the worker; the main form must not touch that vector before the
  // message.
  const platform::WParam code = RunAttempts([this] { ReadMyJuboList(account_, *friends_); }, errorText_);
  platform::PostMessage(window_, kWmReadMyJuboCommand, code, 0);
}

}  // namespace jubo
