#pragma once
// Publishes one diary entry in the two steps of the service's entry form: the entry, answered
// by a confirmation page with a post key, then the entry again with that key, which stores it.
#include <string>

#include "service/http/Account.h"
#include "service/text/LineStream.h"

namespace jubo {

// title and body are EUC-JP bytes, sent as they are. Each call starts from the first step.
// The first step fails as any page read does, an unanswered POST of it too (it stores nothing,
// so the command may try the publication again); the confirming step is
// sent once, and its failures are CPostFailure (see StoringPost.h). Beyond the error-page and
// login-page checks the confirming answer is not looked at.
void PublishDiary(const CAccount& account, const std::string& title, const std::string& body, int ownId);

// The post key and packed value of the confirmation page. A packed value counts only on a
// line up to the one that carries the post key; reading stops there.
void ParseDiaryPostKeys(CLineStream& stream, std::wstring& postKey, std::wstring& packed);

}  // namespace jubo
