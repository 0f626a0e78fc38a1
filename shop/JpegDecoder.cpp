#include "shop/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf escape;
};

// libjpeg's default ends the process; this returns to the decoder instead.
[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings about corrupt data stay quiet: the image is still drawn as far as it decoded.
void OutputMessage(j_common_ptr) {}

// libjpeg calls this while it reads the scans; past the limit the decode ends as a failure.
void CountScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxThumbnailScans) ErrorExit(info);
}

// Holds nothing with a destructor between setjmp and longjmp: the jump skips no C++ frame.
// The rows go into out, which the caller owns and sizes through the header.
bool Decode(const unsigned char* bytes, std::size_t size, ThumbnailImage& out) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = OutputMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = CountScans;
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
      info.image_width > static_cast<unsigned>(kMaxThumbnailSide) ||
      info.image_height > static_cast<unsigned>(kMaxThumbnailSide)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  try {
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
  } catch (...) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(out.width) * 3;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const unsigned char* bytes, std::size_t size, ThumbnailImage& out) {
  out = ThumbnailImage{};
  if (!bytes || size == 0 || size > kMaxThumbnailBytes) return false;
  if (!Decode(bytes, size, out)) {
    out = ThumbnailImage{};
    return false;
  }
  return true;
}
