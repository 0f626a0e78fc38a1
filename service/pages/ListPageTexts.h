#pragma once
// The failure texts of the paged list readers, thrown as text exceptions (a later try may
// find the pages whole again).
namespace jubo {

inline constexpr const char* kMyJuboListIncompleteText = "マイジュ一覧の途中のページを読めませんでした。";
inline constexpr const char* kCommunityListIncompleteText = "コミュニティ一覧の途中のページを読めませんでした。";

}  // namespace jubo
