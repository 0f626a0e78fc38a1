#pragma once
// The failure texts of the two writers (messages, diary entries), thrown before anything is
// posted.
namespace jubo {

inline constexpr const char* kNoPostKeyText = "Post Keyの取得に失敗しました";
inline constexpr const char* kConversionFailedText = "文字コードの変換に失敗しました";

}  // namespace jubo
