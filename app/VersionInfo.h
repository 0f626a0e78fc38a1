#pragma once
// What the version box shows, compiled into the program.
#ifndef JUBO_VERSION
#define JUBO_VERSION "0"
#endif

inline constexpr const char* kProductName = "Jubo Alert";
inline constexpr const char* kFileVersion = JUBO_VERSION;
inline constexpr const char* kLegalCopyright = "(C) Jubo Alert developers";
inline constexpr const char* kCompanyName = "Jubo Alert developers";
