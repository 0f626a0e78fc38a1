#include "service/commands/DiaryPublishCommand.h"

#include "service/commands/AttemptLoop.h"
#include "service/commands/CommandMessages.h"
#include "service/pages/DiaryPublisher.h"

namespace jubo {

CDiaryPublishCommand::CDiaryPublishCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                           std::string title, std::string body, int ownUserId)
    : window_(window),
      account_(std::move(account)),
      errorText_(errorText),
      title_(std::move(title)),
      body_(std::move(body)),
      ownUserId_(ownUserId) {}

void CDiaryPublishCommand::Execute() {
  const platform::WParam code =
      RunAttempts([this] { PublishDiary(account_, title_, body_, ownUserId_); }, errorText_, ServerErrorRetry::Report);
  // The code is posted whatever the outcome, so errorText_ is written before the form reads it.
  platform::PostMessage(window_, kWmDiaryPublishCommand, code, 0);
}

}  // namespace jubo
