#pragma once
// The boundary of every multipart body the service client sends (27 hyphens, then 7d61f433603b0).
namespace jubo {

inline constexpr const char* kMultipartBoundary = "---------------------------7d61f433603b0";

}  // namespace jubo
