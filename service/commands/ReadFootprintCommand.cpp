/*
 * Reads the visitor list on the worker; the base gets the window, the error text and the answer
 * message.
 */
#include "service/commands/ReadFootprintCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/FootprintReader.h"

namespace jubo {

CReadFootprintCommand::CReadFootprintCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                             FootprintList* visitors)
    : CBasicCommand(window, errorText, kWmReadFootprintCommand), account_(std::move(account)), visitors_(visitors) {}

// visitors_ belongs to the main form and must stay valid until the answer.
void CReadFootprintCommand::Run() { ReadFootprints(account_, *visitors_); }

}  // namespace jubo
