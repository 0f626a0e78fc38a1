#include "platform/EucJpTables.h"

#include "platform/IbmExtensionRows.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr int kCells = 94;  // trail bytes 0xA1–0xFE
constexpr unsigned char kFirstCell = 0xA1;
constexpr unsigned char kKanaLead = 0x8E;

// The lead bytes of the two-byte codes: 0x8E (half-width katakana), then 0xA1–0xFE.
int RowOf(unsigned char lead) {
  if (lead == kKanaLead) return 0;
  return lead >= kFirstCell && lead <= 0xFE ? lead - kFirstCell + 1 : -1;
}

struct Tables {
  // 0 where the byte or code is not one character for iconv.
  std::array<wchar_t, 128> single{};                  // bytes 0x80–0xFF alone
  std::array<wchar_t, (1 + kCells) * kCells> pair{};  // by RowOf(lead), then trail - 0xA1

  Tables() {
    const iconv_t cd = iconv_open("WCHAR_T", "EUC-JP-MS");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;  // empty tables: iconv decodes everything
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char in = static_cast<char>(byte);
      wchar_t c = 0;
      const Decoded result = Decode(cd, &in, 1, &c, 1);
      if (result.whole && result.characters == 1) single[byte - 0x80] = Mended(c);
    }
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
      const int row = RowOf(static_cast<unsigned char>(lead));
      if (row >= 0 && !single[lead - 0x80]) FillRow(cd, static_cast<unsigned char>(lead), &pair[row * kCells]);
    }
    iconv_close(cd);
  }

  struct Decoded {
    std::size_t characters;
    std::size_t bytes;  // read to make them
    bool whole;         // false: the input went wrong after them
  };

  static Decoded Decode(iconv_t cd, const char* in, std::size_t size, wchar_t* out, std::size_t capacity) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(in);
    char* to = reinterpret_cast<char*>(out);
    std::size_t inLeft = size;
    std::size_t outLeft = capacity * sizeof(wchar_t);
    const bool whole = iconv(cd, &from, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
    return {capacity - outLeft / sizeof(wchar_t), size - inLeft, whole};
  }

  // The row's cells in one conversion, started again after each cell that is no character.
  static void FillRow(iconv_t cd, unsigned char lead, wchar_t* row) {
    char codes[2 * kCells];
    for (int cell = 0; cell < kCells; ++cell) {
      codes[2 * cell] = static_cast<char>(lead);
      codes[2 * cell + 1] = static_cast<char>(kFirstCell + cell);
    }
    wchar_t decoded[kCells];
    for (int cell = 0; cell < kCells;) {
      const Decoded result = Decode(cd, codes + 2 * cell, 2 * static_cast<std::size_t>(kCells - cell), decoded, kCells);
      // Each cell one character of its two bytes, else the rest of the row is left to iconv.
      if (result.bytes != 2 * result.characters) return;
      for (std::size_t i = 0; i < result.characters; ++i) row[cell + i] = Mended(decoded[i]);
      cell += static_cast<int>(result.characters) + (result.whole ? 0 : 1);  // past the cell that went wrong
    }
  }

  static wchar_t Mended(wchar_t c) {
    MendIbmRowsDecoded(&c, 1);
    return c;
  }
};

const Tables& GetTables() {
  // Never destroyed: a worker still decoding a page at exit may use them while statics go.
  static const Tables& tables = *new Tables;
  return tables;
}

}  // namespace

std::size_t DecodeEucJpByTable(std::string_view bytes, std::size_t& at, wchar_t* out, std::size_t capacity) {
  const Tables& tables = GetTables();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = at;
  std::size_t written = 0;
  while (i < size && written < capacity) {
    if (in[i] < 0x80) {
      // Markup is mostly ASCII: eight bytes at a time where all of them are, then one by one.
      while (size - i >= 8 && capacity - written >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, sizeof word);
        if (word & 0x8080808080808080u) break;
        for (int k = 0; k < 8; ++k) out[written + k] = static_cast<wchar_t>(in[i + k]);
        i += 8;
        written += 8;
      }
      while (i < size && written < capacity && in[i] < 0x80) out[written++] = static_cast<wchar_t>(in[i++]);
      continue;
    }
    const unsigned char byte = in[i];
    wchar_t c = tables.single[byte - 0x80];
    std::size_t length = 1;
    if (!c) {
      const int row = RowOf(byte);
      if (row < 0 || size - i < 2) break;
      const unsigned char trail = in[i + 1];
      if (trail < kFirstCell || trail > 0xFE) break;
      c = tables.pair[row * kCells + (trail - kFirstCell)];
      if (!c) break;
      length = 2;
    }
    out[written++] = c;
    i += length;
  }
  at = i;
  return written;
}

}  // namespace platform
