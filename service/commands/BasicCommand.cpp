/*
 * Runs the subclass's Run in the attempt loop with the default retry of the error page, then posts
 * the command's own message once with the result.
 */
#include "service/commands/BasicCommand.h"

#include "service/commands/AttemptLoop.h"

namespace jubo {

CBasicCommand::CBasicCommand(platform::WindowHandle window, std::string* errorText, std::uint32_t message)
    : window_(window), errorText_(errorText), message_(message) {}

void CBasicCommand::Execute() {
  const platform::WParam code = RunAttempts([this] { Run(); }, errorText_);
  platform::PostMessage(window_, message_, code, 0);
}

}  // namespace jubo
