/*
 * Converts between UTF-8 and EUC-JP through the platform's code-page decoder and encoder, with a
 * wide string in between.
 */
#include "tools/standin/TextCodec.h"

#include "platform/CodePage.h"

namespace standin {
namespace {

bool Convert(unsigned from, unsigned to, std::string_view bytes, std::string& out) {
  std::wstring text;
  std::string converted;
  if (!platform::DecodeCodePage(from, bytes, text) || !platform::EncodeCodePage(to, text, converted)) return false;
  // out is assigned only after both steps succeed, so a failed conversion leaves it as it was.
  out = std::move(converted);
  return true;
}

}  // namespace

bool Utf8ToEucJp(std::string_view utf8, std::string& out) {
  return Convert(platform::kCodePageUtf8, platform::kCodePageEucJp, utf8, out);
}

bool EucJpToUtf8(std::string_view eucJp, std::string& out) {
  return Convert(platform::kCodePageEucJp, platform::kCodePageUtf8, eucJp, out);
}

}  // namespace standin
