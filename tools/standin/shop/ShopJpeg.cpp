#include "tools/standin/shop/ShopJpeg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace standin {

std::string MakeJpeg(int width, int height, std::uint32_t rgb) {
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

std::uint32_t ColourOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash & 0x9F9F9F;  // darkish, so the gradient shows
}

}  // namespace standin
