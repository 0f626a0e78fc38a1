/*
 * Reads the user's own profile through the base command; the record belongs to the main form and
 * is read there after kWmReadMyProfileCommand.
 */
#include "service/commands/ReadMyProfileCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/ProfileReader.h"

namespace jubo {

CReadMyProfileCommand::CReadMyProfileCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                             JuboProfile* profile)
    : CBasicCommand(window, errorText, kWmReadMyProfileCommand), account_(std::move(account)), profile_(profile) {}

void CReadMyProfileCommand::Run() { ReadMyProfile(account_, *profile_); }

}  // namespace jubo
