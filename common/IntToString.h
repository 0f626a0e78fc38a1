#pragma once
// Decimal text of a signed 32-bit integer, for request paths, form fields and row ids.
#include <cstdint>
#include <string>

std::string IntToStdString(std::int32_t value);
std::wstring IntToWString(std::int32_t value);
