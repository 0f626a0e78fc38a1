/*
 * RunAttempts calls the request until it returns or a failure ends the loop, and maps each
 * exception type to a result code. Where errorText is given, it receives the exception's text.
 */
#include "service/commands/AttemptLoop.h"

#include "service/commands/CommandMessages.h"
#include "service/commands/Exceptions.h"
#include "service/commands/PostFailure.h"

#include <exception>

namespace jubo {
namespace {

platform::WParam Fail(platform::WParam code, const char* text, std::string* errorText) {
  if (errorText) *errorText = text;
  return code;
}

}  // namespace

platform::WParam RunAttempts(const std::function<void()>& request, std::string* errorText,
                             ServerErrorRetry serverError) {
  for (int attempt = 0;; ++attempt) {
    // With kMaxAttempts 5, the fifth run (attempt 4) is the last.
    const bool last = attempt + 1 == kMaxAttempts;
    try {
      request();
      return kResultSuccess;
    } catch (const CPostFailure& e) {
      return Fail(e.Code(), e.what(), errorText);
    } catch (const CLoginException& e) {
      return Fail(kResultLoginFailed, e.what(), errorText);
    } catch (const CInternalServerErrorException& e) {
      // Otherwise the catch falls through and the loop runs the request again.
      if (last || serverError == ServerErrorRetry::Report) return Fail(kResultServerError, e.what(), errorText);
    } catch (const char* text) {
      // A null text is stored as an empty string.
      if (last) return Fail(kResultFailed, text ? text : "", errorText);
    } catch (const std::exception& e) {
      return Fail(kResultFailed, e.what(), errorText);
    } catch (...) {
      // No text is available here, so errorText keeps its earlier value.
      return kResultFailed;
    }
  }
}

}  // namespace jubo
