#include "platform/CodePage.h"

#include "platform/EucJpTables.h"
#include "platform/IbmExtensionRows.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <utility>

namespace platform {
namespace {

// Plain EUC-JP and SHIFT_JIS reject characters that real pages carry (①, ㈱, ～).
// EUC-JP-MS differs from 51932 in rows 89-92 only, mended in IbmExtensionRows.
const char* IconvName(unsigned codePage) {
  switch (codePage) {
    case kCodePageEucJp: return "EUC-JP-MS";
    case kCodePageShiftJis: return "CP932";
    case kCodePageUtf8: return "UTF-8";
    default: return nullptr;
  }
}

class Converters {
 public:
  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    for (auto& entry : table_) {
      if (entry.second != kInvalid) iconv_close(entry.second);
    }
  }

  // The converter for one direction, opened on first use; null when the code page is unknown.
  iconv_t Get(unsigned codePage, bool decode) {
    const auto key = std::make_pair(codePage, decode);
    auto found = table_.find(key);
    if (found == table_.end()) {
      iconv_t cd = kInvalid;
      if (const char* name = IconvName(codePage)) {
        cd = decode ? iconv_open("WCHAR_T", name) : iconv_open(name, "WCHAR_T");
      }
      found = table_.emplace(key, cd).first;
    }
    if (found->second == kInvalid) return nullptr;
    iconv(found->second, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return found->second;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  std::map<std::pair<unsigned, bool>, iconv_t> table_;
};

Converters& ThreadConverters() {
  thread_local Converters converters;
  return converters;
}

// Runs one whole conversion; returns the number of bytes written, or -1. With stopWhenFull,
// a full output ends the conversion successfully instead of failing it.
long Convert(iconv_t cd, const char* in, size_t inSize, char* out, size_t outCapacity, bool stopWhenFull = false) {
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  size_t outLeft = outCapacity;
  if (iconv(cd, inSize ? &inPtr : nullptr, &inSize, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
    if (!stopWhenFull || errno != E2BIG) return -1;
    return static_cast<long>(outCapacity - outLeft);
  }
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return -1;
  return static_cast<long>(outCapacity - outLeft);
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// iconv decodes the run of non-ASCII bytes that begins at bytes[at] into out[0, room), which
// ends it without failing once full; at moves to the run's end. The characters written, or -1.
long DecodeRun(iconv_t cd, std::string_view bytes, std::size_t& at, wchar_t* out, std::size_t room) {
  const std::size_t runEnd = std::find_if(bytes.begin() + at, bytes.end(), IsAscii) - bytes.begin();
  const long converted =
      Convert(cd, bytes.data() + at, runEnd - at, reinterpret_cast<char*>(out), room * sizeof(wchar_t), true);
  at = runEnd;
  return converted < 0 ? -1 : converted / static_cast<long>(sizeof(wchar_t));
}

// 51932: what the tables hold is looked up; from a character they do not hold, iconv decodes
// the run of non-ASCII bytes it begins (EUC-JP has no ASCII byte inside a character).
long DecodeEucJpInto(std::string_view bytes, wchar_t* out, std::size_t capacity) {
  std::size_t written = 0;
  std::size_t at = 0;
  for (;;) {
    written += DecodeEucJpByTable(bytes, at, out + written, capacity - written);
    if (at == bytes.size() || written == capacity) return static_cast<long>(written);
    iconv_t cd = ThreadConverters().Get(kCodePageEucJp, true);
    if (!cd) return -1;
    const long characters = DecodeRun(cd, bytes, at, out + written, capacity - written);
    if (characters < 0) return -1;
    MendIbmRowsDecoded(out + written, static_cast<std::size_t>(characters));  // rows 89-92
    written += static_cast<std::size_t>(characters);
    if (written == capacity) return static_cast<long>(written);
  }
}

}  // namespace

bool DecodeCodePage(unsigned codePage, std::string_view bytes, std::wstring& out) {
  // No code page here yields more than one character per byte, so this space is never full.
  thread_local std::wstring scratch;
  if (scratch.size() < bytes.size() + 1) scratch.resize(bytes.size() + 1);
  const long written = DecodeCodePageInto(codePage, bytes, scratch.data(), scratch.size());
  if (written < 0) return false;
  out.assign(scratch.data(), static_cast<std::size_t>(written));
  return true;
}

long DecodeCodePageInto(unsigned codePage, std::string_view bytes, wchar_t* out, std::size_t capacity) {
  if (bytes.empty()) return IconvName(codePage) ? 0 : -1;
  // glibc asserts on a missing output buffer instead of failing.
  if (!out || capacity == 0) return -1;
  if (codePage == kCodePageEucJp) return DecodeEucJpInto(bytes, out, capacity);
  iconv_t cd = ThreadConverters().Get(codePage, true);
  if (!cd) return -1;

  // Texts are mostly ASCII markup, and an ASCII byte is that character in every code page
  // here: its runs are copied as they are, and iconv sees the rest. In UTF-8 no byte of a
  // multibyte character is ASCII, so a text splits into runs safely; a CP932 trail byte may
  // be, so there only a text that is ASCII throughout is copied.
  const bool splitsIntoRuns = codePage != kCodePageShiftJis;
  std::size_t written = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t asciiEnd = std::find_if_not(bytes.begin() + at, bytes.end(), IsAscii) - bytes.begin();
    if (!splitsIntoRuns && at == 0 && asciiEnd < bytes.size()) break;  // CP932 with non-ASCII: iconv it whole
    for (; at < asciiEnd; ++at) {
      if (written == capacity) return static_cast<long>(written);
      out[written++] = static_cast<wchar_t>(bytes[at]);
    }
    if (at == bytes.size()) return static_cast<long>(written);
    if (written == capacity) return static_cast<long>(written);
    const long characters = DecodeRun(cd, bytes, at, out + written, capacity - written);
    if (characters < 0) return -1;
    written += static_cast<std::size_t>(characters);
  }
  if (at == bytes.size()) return static_cast<long>(written);
  const long converted = Convert(cd, bytes.data(), bytes.size(), reinterpret_cast<char*>(out),
                                 capacity * sizeof(wchar_t), true);
  return converted < 0 ? -1 : converted / static_cast<long>(sizeof(wchar_t));
}

bool EncodeCodePage(unsigned codePage, std::wstring_view text, std::string& out) {
  // glibc encodes values beyond Unicode and lone surrogates (5- and 6-byte UTF-8 forms)
  // instead of refusing them; no code page here holds them.
  for (const wchar_t c : text) {
    const auto value = static_cast<std::uint32_t>(c);
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  }
  // EUC-JP-MS would write 51932's rows 89-92 in their three-byte form.
  std::wstring withRows;
  if (codePage == kCodePageEucJp && IbmRowsForEncoding(text, withRows)) text = withRows;
  iconv_t cd = ThreadConverters().Get(codePage, false);
  if (!cd) return false;
  // At most four bytes per character (UTF-8); the Japanese code pages need at most three.
  thread_local std::string scratch;
  if (scratch.size() < text.size() * 4 + 4) scratch.resize(text.size() * 4 + 4);
  const long written = Convert(cd, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                               scratch.data(), text.size() * 4 + 4);
  if (written < 0) return false;
  out.assign(scratch.data(), static_cast<size_t>(written));
  return true;
}

}  // namespace platform
