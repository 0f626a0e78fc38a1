#pragma once
// The attempt loop that every command talking to the service runs its request in:
// at most five runs, again at once after the service's error page or a text exception,
// never again after a failed login or any other error.
#include "platform/MessageSink.h"

#include <functional>
#include <string>

namespace jubo {

inline constexpr int kMaxAttempts = 5;

enum class ServerErrorRetry { Repeat, Report };

// Runs the request and returns the result code. On failure the error text (when given)
// is replaced as the result table says: the exception's text, or left as it was for an
// exception that is neither a text nor a standard exception.
platform::WParam RunAttempts(const std::function<void()>& request, std::string* errorText,
                             ServerErrorRetry serverError = ServerErrorRetry::Repeat);

}  // namespace jubo
