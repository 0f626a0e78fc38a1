#include "service/commands/AttemptLoop.h"

#include "service/commands/CommandMessages.h"
#include "service/commands/Exceptions.h"
#include "service/commands/PostFailure.h"

#include <gtest/gtest.h>

namespace {

// The diary publication must not post a second entry after the service's error page.
TEST(AttemptLoop, ErrorPageIsReportedAtOnceWhenNotToBeRepeated) {
  int runs = 0;
  std::string errorText;
  const auto code = jubo::RunAttempts(
      [&] {
        ++runs;
        throw jubo::CInternalServerErrorException();
      },
      &errorText, jubo::ServerErrorRetry::Report);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(code, jubo::kResultServerError);
  EXPECT_EQ(errorText, "500 Internal Server Error");
}

// A POST that may have stored something is reported at once with the code its failure carries.
TEST(AttemptLoop, PostFailureIsReportedAtOnceWithItsCode) {
  for (const platform::WParam code : {jubo::kResultLoginFailed, jubo::kResultServerError, jubo::kResultFailed}) {
    int runs = 0;
    std::string errorText;
    const auto result = jubo::RunAttempts(
        [&] {
          ++runs;
          throw jubo::CPostFailure(code, "text of the failure");
        },
        &errorText);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result, code);
    EXPECT_EQ(errorText, "text of the failure");
  }
}

}  // namespace
