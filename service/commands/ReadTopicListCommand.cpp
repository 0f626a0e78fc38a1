/*
 * Reads a page of new community posts through the base command; the answer message is fixed at
 * construction, and a subclass passes its own through the second constructor.
 */
#include "service/commands/ReadTopicListCommand.h"

#include "service/commands/CommandMessages.h"
#include "service/pages/NewTopicListReader.h"

namespace jubo {

CReadTopicListCommand::CReadTopicListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                             std::vector<DetailTopic>* posts, int* page)
    : CReadTopicListCommand(window, std::move(account), errorText, posts, page, kWmReadTopicListCommand) {}

CReadTopicListCommand::CReadTopicListCommand(platform::WindowHandle window, CAccount account, std::string* errorText,
                                             std::vector<DetailTopic>* posts, int* page, std::uint32_t message)
    : CBasicCommand(window, errorText, message), account_(std::move(account)), posts_(posts), page_(page) {}

// *page_ is read and written on each run, so the caller's int must stay untouched until the answer
// arrives.
void CReadTopicListCommand::Run() { ReadNewTopicList(account_, *posts_, *page_); }

}  // namespace jubo
