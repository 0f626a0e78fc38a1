// Decode time of a thumbnail as the shop thread decodes it: a hostile progressive JPEG of
// 1024 x 1024 pixels whose first AC scan repeats until the file has the size given (KiB),
// and an ordinary 75 x 75 thumbnail beside it. Goal: about 10 ms at most for any size (the scan
// limit; over 256 KiB nothing is decoded), where 512 KiB took 1.6 s without limits.
#include "shop/JpegDecoder.h"
#include "tools/standin/shop/ShopJpeg.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void Decode(benchmark::State& state, const std::string& jpeg) {
  for (auto _ : state) {
    ThumbnailImage image;
    benchmark::DoNotOptimize(DecodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), image));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(jpeg.size()));
}

void BM_DecodeRepeatedScanJpeg(benchmark::State& state) {
  Decode(state, standin::MakeRepeatedScanJpeg(1024, static_cast<std::size_t>(state.range(0)) * 1024));
}
BENCHMARK(BM_DecodeRepeatedScanJpeg)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_DecodeThumbnail(benchmark::State& state) { Decode(state, standin::MakeJpeg(75, 75, 0x336699)); }
BENCHMARK(BM_DecodeThumbnail)->Unit(benchmark::kMicrosecond);

}  // namespace
