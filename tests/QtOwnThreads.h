#pragma once
// Threads that Qt starts for itself (the file dialog's file-info gatherer, the D-Bus connection
// thread that the xcb platform starts for its tray and accessibility) hand their data over
// under Qt's own locks, which ThreadSanitizer cannot see in Debian's Qt. Their frames carry no
// symbols, so scripts/tsan.supp could leave them out only with an entry wide enough to hide
// races of our own too (test_raceprobe checks that it hides none). A test that starts such a
// thread runs in the AddressSanitizer build only; no thread of ours takes part in what it
// checks that other tests do not run under ThreadSanitizer.
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#define JUBO_SKIP_WHERE_QT_STARTS(thread) GTEST_SKIP() << "Qt starts " thread ", which ThreadSanitizer cannot follow"
#else
#define JUBO_SKIP_WHERE_QT_STARTS(thread) static_cast<void>(0)
#endif
