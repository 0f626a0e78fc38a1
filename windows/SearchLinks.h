#pragma once
// The search box's outside parties, delivered with the program (the settings file does not
// hold them): the web search engine and the second shop's affiliate link. The shop's own
// host and associate tag are the shop client's (shop/ShopSettings.h).
inline constexpr const char* WebSearchHost = "www.google.co.jp";
inline constexpr const char* SecondShopAffiliateHost = "hb.afl.rakuten.co.jp";
inline constexpr const char* SecondShopAffiliateID = "0a3b5c7d.1e2f3a4b.0a3b5c7e.1e2f3a4c";
