#pragma once
// The published initial tables of Blowfish.
#include <cstdint>

extern const std::uint32_t kBlowFishInitialP[18];
extern const std::uint32_t kBlowFishInitialS[4][256];
