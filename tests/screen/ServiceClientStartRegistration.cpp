/*
 * Registers a ServiceClientStart as a global environment for every test here.
 */
#include "tests/service/ServiceClientStart.h"

namespace {
// Runs at static initialization; gtest takes ownership of the new environment.
[[maybe_unused]] testing::Environment* const kStart =
    testing::AddGlobalTestEnvironment(new testsupport::ServiceClientStart);
}
