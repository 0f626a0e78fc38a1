#pragma once
// A variable the program sets for its own sake (its windowing platform) is its own choice,
// not the user's: the programs it starts (the browser, the desktop's handler) get the
// environment the program was started with.
#include <string>
#include <vector>

namespace platform {

// Sets the variable for this process alone, keeping what it was. Main thread, before any
// other thread runs.
void SetForThisProgram(const char* name, const char* value);

// The environment for a program this one starts ("NAME=value" entries): the current one, where
// each variable that still holds what SetForThisProgram gave it is as it was before. Main
// thread only.
std::vector<std::string> EnvironmentForChildren();

}  // namespace platform
