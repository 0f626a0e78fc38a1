#include "platform/IbmExtensionRows.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int kFirstRow = 89;
constexpr int kCells = 94;

// The Shift-JIS code of a JIS row and cell (both from 1).
std::string ShiftJisCell(int row, int cell) {
  const int first = row + 0x20;
  const int second = cell + 0x20;
  const int lead = ((first + 1) >> 1) + (first <= 0x5E ? 0x70 : 0xB0);
  const int trail = second + ((first & 1) ? (second >= 0x60 ? 0x20 : 0x1F) : 0x7E);
  return {static_cast<char>(lead), static_cast<char>(trail)};
}

std::uint32_t PrivateOffset(wchar_t c) {
  return static_cast<std::uint32_t>(c) - static_cast<std::uint32_t>(kIbmRowsFirstPrivate);
}

// A converter of the table's own, for building it: the table is built in the middle of a
// conversion, whose converters and buffers it must leave alone.
class OwnConverter {
 public:
  OwnConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  OwnConverter(const OwnConverter&) = delete;
  OwnConverter& operator=(const OwnConverter&) = delete;
  ~OwnConverter() {
    if (cd_ != kInvalid) iconv_close(cd_);
  }

  // The whole input converted; empty when it cannot be.
  std::string Convert(const void* data, std::size_t size) {
    if (cd_ == kInvalid) return {};
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* in = const_cast<char*>(static_cast<const char*>(data));
    char* to = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd_, &in, &size, &to, &outLeft) == static_cast<std::size_t>(-1)) return {};
    if (iconv(cd_, nullptr, nullptr, &to, &outLeft) == static_cast<std::size_t>(-1)) return {};
    return std::string(out, to);
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

struct RowTable {
  // The character of each cell, rows 89–92 in order; 0 where CP932 has none.
  std::array<wchar_t, kIbmRowsCells> character{};
  // (character, private-use character) of the cells to encode in two bytes, by character.
  std::vector<std::pair<wchar_t, wchar_t>> privateOf;
  // The characters of privateOf (all below U+10000), for a look-up per character in O(1).
  std::bitset<0x10000> encoded;

  RowTable() {
    OwnConverter decoder("WCHAR_T", "CP932");
    OwnConverter encoder("CP932", "WCHAR_T");
    for (std::uint32_t i = 0; i < kIbmRowsCells; ++i) {
      const int row = kFirstRow + static_cast<int>(i) / kCells;
      const int cell = 1 + static_cast<int>(i) % kCells;
      const std::string cellBytes = ShiftJisCell(row, cell);
      const std::string decoded = decoder.Convert(cellBytes.data(), cellBytes.size());
      if (decoded.size() != sizeof(wchar_t)) continue;  // a cell CP932 leaves empty
      wchar_t c;
      std::memcpy(&c, decoded.data(), sizeof c);
      character[i] = c;
      // CP932 writes a character it also has elsewhere (￢) in its standard place.
      const std::string own = encoder.Convert(&c, sizeof c);
      const bool hasStandardCode = own.size() == 2 && static_cast<unsigned char>(own[0]) < 0xED;
      if (hasStandardCode || c >= 0x10000) continue;
      privateOf.emplace_back(c, static_cast<wchar_t>(kIbmRowsFirstPrivate + i));
      encoded.set(static_cast<std::size_t>(c));
    }
    std::sort(privateOf.begin(), privateOf.end());
  }

  bool IsEncoded(wchar_t c) const { return c >= 0 && c < 0x10000 && encoded.test(static_cast<std::size_t>(c)); }

  wchar_t PrivateOf(wchar_t c) const {
    return std::lower_bound(privateOf.begin(), privateOf.end(), std::make_pair(c, wchar_t(0)))->second;
  }
};

const RowTable& Table() {
  // Never destroyed, like the program's other statics a worker reaches: one still decoding a
  // page at exit may use it while static objects go.
  static const RowTable& table = *new RowTable;
  return table;
}

}  // namespace

void MendIbmRowsFrom(wchar_t* text, std::size_t size) {
  const RowTable& table = Table();
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint32_t offset = PrivateOffset(text[i]);
    if (offset < kIbmRowsCells && table.character[offset]) text[i] = table.character[offset];
  }
}

bool IbmRowsForEncoding(std::wstring_view text, std::wstring& out) {
  const RowTable& table = Table();
  const auto first = std::find_if(text.begin(), text.end(), [&table](wchar_t c) { return table.IsEncoded(c); });
  if (first == text.end()) return false;
  std::wstring mapped(text);
  for (auto at = mapped.begin() + (first - text.begin()); at != mapped.end(); ++at) {
    if (table.IsEncoded(*at)) *at = table.PrivateOf(*at);
  }
  out = std::move(mapped);
  return true;
}

}  // namespace platform
