// The frame the instant window's screenshot programs share: the window shown at the top left
// with the first colour scheme, filled by the caller, settled and saved as a PNG image.
#pragma once

#include <functional>

class TForm_Info;

namespace shots {

// Runs `tool FILE.png`: returns the program's exit code (2 for a wrong call, 1 when the
// image cannot be saved).
int RunInstantWindowShot(int argc, char** argv, const char* tool, const std::function<void(TForm_Info&)>& fill);

}  // namespace shots
