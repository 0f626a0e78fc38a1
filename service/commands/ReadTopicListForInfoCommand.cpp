/*
 * Reuses the new-posts read through the parent's second constructor, changing only the message
 * answered, so its replies arrive under their own message.
 */
#include "service/commands/ReadTopicListForInfoCommand.h"

#include "service/commands/CommandMessages.h"

namespace jubo {

CReadTopicListForInfoCommand::CReadTopicListForInfoCommand(platform::WindowHandle window, CAccount account,
                                                           std::string* errorText, std::vector<DetailTopic>* posts,
                                                           int* page)
    : CReadTopicListCommand(window, std::move(account), errorText, posts, page, kWmReadTopicListForInfoCommand) {}

}  // namespace jubo
