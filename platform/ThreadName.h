#pragma once
// Names the calling thread for debuggers and process listings.
namespace platform {

// Linux keeps at most 15 bytes of a thread name; a longer name is cut.
void SetCurrentThreadName(const char* name) noexcept;

}  // namespace platform
