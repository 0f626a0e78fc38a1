/*
 * Both forms come from std::to_string and std::to_wstring, so negative values keep their leading
 * minus sign.
 */
#include "common/IntToString.h"

std::string IntToStdString(std::int32_t value) { return std::to_string(value); }

std::wstring IntToWString(std::int32_t value) { return std::to_wstring(value); }
