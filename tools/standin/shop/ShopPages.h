#pragma once
// The stand-in of the shop's product advertising web service, served by a stand-in site
// (in tests usually a second one, whose port becomes JUBO_SHOP_HOST):
//
//   standin::Site shop;
//   standin::InstallShopPages(shop);
//   shop.WithModel([&](standin::Model& model) {
//     auto& catalogue = model.Part<standin::ShopCatalogue>();
//     catalogue.accessKeyId = ...; catalogue.secretKey = ...;   // the test key
//     catalogue.listings[standin::ShopCatalogue::NodeKey("Books", "465610")] = {...};
//   });
//
// "/onca/xml" checks the signature with the test key and answers ItemSearch; the thumbnails
// are at "/shop/thumbnail?asin=ID" and the associate tracking image at "/e/ir". The site's
// faults (delay, stall, drop, a wrong length) apply to these paths as to any other.
#include "tools/standin/Site.h"

#include <string>

namespace standin {

void InstallShopPages(Site& site);

// A key pair of the stand-in's own making: 20 upper-case letters and digits, and 40
// characters of the secret's alphabet. Never a real key.
void MakeShopTestKey(std::string& accessKeyId, std::string& secretKey);

}  // namespace standin
