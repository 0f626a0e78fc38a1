#pragma once
// The failure texts of the HTTP session and the page access, thrown as text exceptions.
namespace jubo {

inline constexpr const char* kClientOpenFailedText =
    "WININET初期化に失敗しました。\nInternet Explorerのバージョンを確認してください。\n";
inline constexpr const char* kConnectFailedText = "サーバーへの接続に失敗しました。\nInternet Explorerの設定を確認してください。\n";
inline constexpr const char* kRequestFailedText = "HTTP要求の作成に失敗しました。\n";
inline constexpr const char* kReadFailedText = "HTTPからの読み込みに失敗しました";

}  // namespace jubo
