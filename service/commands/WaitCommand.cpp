/*
 * Sleeps kPause, one second; a stop of the worker ends it early.
 */
#include "service/commands/WaitCommand.h"

#include "platform/Sleeper.h"

namespace jubo {

void CWaitCommand::Execute() { platform::Sleep(kPause); }

}  // namespace jubo
