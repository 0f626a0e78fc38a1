#pragma once
// Holds the worker for a pause between requests; posts nothing.
#include "service/commands/Command.h"

#include <chrono>

namespace jubo {

class CWaitCommand : public CCommand {
 public:
  static constexpr std::chrono::milliseconds kPause{1000};

  void Execute() override;
};

}  // namespace jubo
