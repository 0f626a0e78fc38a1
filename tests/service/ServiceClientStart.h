#pragma once
// The program's start-up call for a test program, made once before its first test as main
// makes it: every test program that opens sessions registers this environment.
#include "service/http/ServiceEnvironment.h"

#include <gtest/gtest.h>

namespace testsupport {

class ServiceClientStart : public testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(jubo::StartServiceClient()); }
};

}  // namespace testsupport
