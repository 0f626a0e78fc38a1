/*
 * Reads one user's communities into the caller's list; the base receives the window, the error
 * text and the answer message, and Run holds only the read.
 */
#include "service/commands/ReadCommunityCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/CommunityListReader.h"

namespace jubo {

CReadCommunityCommand::CReadCommunityCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                             CCommunityList* communities, int userId)
    : CBasicCommand(window, errorText, kWmReadCommunityCommand),
      account_(std::move(account)),
      communities_(communities),
      userId_(userId) {}

// Uses the user id copied at construction.
void CReadCommunityCommand::Run() { ReadCommunityList(account_, userId_, *communities_); }

}  // namespace jubo
