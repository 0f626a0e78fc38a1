#include "tools/standin/shop/ShopJpeg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace standin {
namespace {

std::string Encode(int width, int height, std::uint32_t rgb, bool progressive) {
  if (width <= 0 || height <= 0) return {};
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);  // the stand-in's own fixed images never fail
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      const int shade = (x + y) * 64 / (width + height);
      row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<unsigned char>(std::min(255, static_cast<int>((rgb >> 16) & 0xFF) + shade));
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(std::min(255, static_cast<int>((rgb >> 8) & 0xFF) + shade));
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(std::min(255, static_cast<int>(rgb & 0xFF) + shade));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// Where the marker segment at pos ends; for a start of scan, after its entropy-coded data.
std::size_t SegmentEnd(const std::string& jpeg, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  std::size_t end = pos + 2 + (static_cast<std::size_t>(byte(pos + 2)) << 8 | byte(pos + 3));
  if (byte(pos + 1) != 0xDA) return end;
  // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
  while (end + 1 < jpeg.size() &&
         !(byte(end) == 0xFF && byte(end + 1) != 0x00 && (byte(end + 1) < 0xD0 || byte(end + 1) > 0xD7))) {
    ++end;
  }
  return end;
}

}  // namespace

std::string MakeJpeg(int width, int height, std::uint32_t rgb) { return Encode(width, height, rgb, false); }

std::string MakeProgressiveJpeg(int width, int height, std::uint32_t rgb) { return Encode(width, height, rgb, true); }

std::string MakeRepeatedScanJpeg(int side, std::size_t size) {
  // A flat image: its AC scans are one end-of-band run each, so a copy costs few bytes.
  const std::string jpeg = Encode(side, side, 0x808080, true);
  // The first AC scan (spectral start above 0, no earlier bits) with the tables before it.
  std::size_t pos = 2;  // past SOI
  std::size_t afterPreviousScan = pos;
  std::string chunk;
  while (pos + 4 <= jpeg.size() && chunk.empty()) {
    const std::size_t end = SegmentEnd(jpeg, pos);
    if (static_cast<unsigned char>(jpeg[pos + 1]) == 0xDA) {
      const std::size_t components = static_cast<unsigned char>(jpeg[pos + 4]);
      const std::size_t spectral = pos + 5 + 2 * components;
      const bool firstAc = jpeg[spectral] != 0 && (static_cast<unsigned char>(jpeg[spectral + 2]) >> 4) == 0;
      if (firstAc) chunk = jpeg.substr(afterPreviousScan, end - afterPreviousScan);
      afterPreviousScan = end;
    }
    pos = end;
  }
  const std::size_t eoi = jpeg.size() - 2;
  std::string crafted = jpeg.substr(0, eoi);
  while (!chunk.empty() && crafted.size() + chunk.size() + 2 <= size) crafted += chunk;
  crafted += jpeg.substr(eoi);
  return crafted;
}

std::uint32_t ColourOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash & 0x9F9F9F;  // darkish, so the gradient shows
}

}  // namespace standin
