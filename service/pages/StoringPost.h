#pragma once
// The POST that makes the service store something: a message, or the confirmed diary entry.
// It is sent once and only once. Every failure from the moment it may have gone out is thrown
// as CPostFailure, which the attempt loop reports without trying again, and an answer that is
// the service's error page or its login page is such a failure, not a success: a login-page
// answer is not followed by a login and the same POST once more.
#include <memory>
#include <string>

#include "service/http/Session.h"
#include "service/text/LineStream.h"

namespace jubo {

// The answer, which has passed the two checks.
std::unique_ptr<CLineStream> PostToStore(const std::string& path, const std::string& formBody);
std::unique_ptr<CLineStream> PostMultipartToStore(const std::string& path, const MultipartBody& body);

}  // namespace jubo
