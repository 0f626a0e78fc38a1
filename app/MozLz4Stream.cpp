#include "app/MozLz4Stream.h"

#include "app/SessionStoreJson.h"

#include <algorithm>
#include <cstring>

namespace jubo {
namespace {

constexpr char kMagic[8] = {'m', 'o', 'z', 'L', 'z', '4', '0', '\0'};
constexpr std::size_t kHistory = 64 * 1024;  // a match reaches at most 65535 bytes back
constexpr std::size_t kPiece = 256 * 1024;
constexpr std::size_t kInput = 256 * 1024;
constexpr std::size_t kMinMatch = 4;

}  // namespace

MozLz4Stream::MozLz4Stream(RegularFile& file, std::size_t maxLength)
    : file_(file),
      maxLength_(maxLength),
      inputSize_(static_cast<std::size_t>(std::clamp<off_t>(file.Status().st_size, 1, kInput))),
      input_(new char[inputSize_]),
      in_(input_.get()),
      inEnd_(input_.get()) {}

bool MozLz4Stream::Refill() {
  if (inputEnded_) return false;
  const long count = file_.Read(input_.get(), inputSize_);
  if (count <= 0) {
    inputEnded_ = true;  // the end, or a read that failed: either ends the block
    if (count < 0) phase_ = Phase::Failed;
    return false;
  }
  in_ = input_.get();
  inEnd_ = in_ + count;
  return true;
}

bool MozLz4Stream::ReadHeader() {
  std::uint8_t header[sizeof kMagic + 4];
  for (std::uint8_t& byte : header) {
    if (!Byte(byte)) return false;
  }
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
  const std::uint32_t length = header[8] | header[9] << 8 | header[10] << 16 | static_cast<std::uint32_t>(header[11]) << 24;
  if (length == 0 || length > maxLength_) return false;
  length_ = length;
  // No larger than the content needs: a small store is read in one piece, and its window never
  // fills (it holds one byte more), so that only a full-size window ever moves its history.
  windowSize_ = std::min<std::size_t>(kHistory + kPiece, length_ + 1);
  window_.reset(new char[windowSize_ + kPiecePadding]());
  out_ = window_.get();
  return true;
}

bool MozLz4Stream::ExtraLength(std::size_t& length) {
  for (std::uint8_t byte = 255; byte == 255;) {
    if (!Byte(byte)) return false;
    length += byte;
    if (length > length_) return false;  // more than the whole content: damaged
  }
  return true;
}

// Decodes into the window up to end; false when the block is damaged.
bool MozLz4Stream::Decode(char* const end) {
  while (out_ < end) {
    // Most sequences are short: where both buffers have room to spare, a sequence whose lengths
    // fit in its token is copied in fixed steps of 16 bytes, which may write past its end into
    // the part of the window still to be decoded and read past it in the input.
    while (phase_ == Phase::Token && inEnd_ - in_ >= 32 && end - out_ >= 64) {
      const auto token = static_cast<std::uint8_t>(*in_);
      const std::size_t literals = token >> 4;
      const std::size_t match = (token & 15u) + kMinMatch;
      if (literals == 15 || match == 15 + kMinMatch) break;
      // At least 17 bytes are left after the literals: the sequence is not the block's last.
      const auto* distanceBytes = reinterpret_cast<const std::uint8_t*>(in_ + 1 + literals);
      const std::size_t distance = distanceBytes[0] | static_cast<std::size_t>(distanceBytes[1]) << 8;
      if (literals > length_ - produced_) return false;
      const std::size_t produced = produced_ + literals;
      if (distance == 0 || distance > produced || match > length_ - produced) return false;
      std::memcpy(out_, in_ + 1, 16);
      in_ += 3 + literals;
      out_ += literals;
      const char* source = out_ - distance;
      if (distance >= 16) {
        std::memcpy(out_, source, 16);
        std::memcpy(out_ + 16, source + 16, 16);
      } else {
        for (std::size_t i = 0; i < match; ++i) out_[i] = source[i];
      }
      out_ += match;
      produced_ = produced + match;
    }
    if (out_ >= end) break;
    switch (phase_) {
      case Phase::Token: {
        if (!Byte(token_)) return false;  // a block ends after literals, never after a match
        literals_ = token_ >> 4;
        if (literals_ == 15 && !ExtraLength(literals_)) return false;
        if (literals_ > length_ - produced_) return false;
        phase_ = Phase::Literals;
        [[fallthrough]];
      }
      case Phase::Literals: {
        while (literals_ > 0 && out_ < end) {
          if (in_ == inEnd_ && !Refill()) return false;
          const std::size_t count =
              std::min({literals_, static_cast<std::size_t>(inEnd_ - in_), static_cast<std::size_t>(end - out_)});
          std::memcpy(out_, in_, count);
          in_ += count;
          out_ += count;
          produced_ += count;
          literals_ -= count;
        }
        if (literals_ > 0) return true;  // the window is full
        std::uint8_t low = 0;
        if (!Byte(low)) {
          // The block's last sequence is literals alone, and the block ends with the file.
          if (phase_ == Phase::Failed || produced_ != length_) return false;
          phase_ = Phase::Done;
          return true;
        }
        std::uint8_t high = 0;
        if (!Byte(high)) return false;
        distance_ = low | static_cast<std::size_t>(high) << 8;
        if (distance_ == 0 || distance_ > produced_) return false;
        match_ = (token_ & 15u) + kMinMatch;
        if ((token_ & 15u) == 15 && !ExtraLength(match_)) return false;
        if (match_ > length_ - produced_) return false;
        phase_ = Phase::Match;
        [[fallthrough]];
      }
      case Phase::Match: {
        // The source lies in the window: distance_ <= produced_, and at least 64 KiB of what
        // was given stay in it.
        const std::size_t count = std::min(match_, static_cast<std::size_t>(end - out_));
        const char* source = out_ - distance_;
        // A match nearer than its length repeats itself: copy what is there, then twice
        // as much, and so on, each copy a whole number of repetitions from the source.
        for (std::size_t copied = 0; copied < count;) {
          const std::size_t step = std::min(count - copied, static_cast<std::size_t>(out_ + copied - source));
          std::memcpy(out_ + copied, source, step);
          copied += step;
        }
        out_ += count;
        produced_ += count;
        match_ -= count;
        if (match_ == 0) phase_ = Phase::Token;
        break;
      }
      case Phase::Header:
      case Phase::Done:
      case Phase::Failed:
        return phase_ == Phase::Done;
    }
  }
  return true;
}

bool MozLz4Stream::Next(std::string_view& piece) {
  if (phase_ == Phase::Header) {
    if (!ReadHeader()) {
      phase_ = Phase::Failed;
      return false;
    }
    phase_ = Phase::Token;
  }
  if (phase_ == Phase::Failed) return false;
  if (phase_ == Phase::Done) {
    piece = {};
    return true;
  }
  char* const window = window_.get();
  char* const end = window + windowSize_;
  if (out_ == end) {  // keep the last 64 KiB for the matches to come
    std::memmove(window, end - kHistory, kHistory);
    out_ = window + kHistory;
  }
  char* const start = out_;
  if (!Decode(end)) {
    phase_ = Phase::Failed;
    return false;
  }
  if (out_ == start && phase_ != Phase::Done) {
    phase_ = Phase::Failed;  // no progress: cannot be, but never loops
    return false;
  }
  *out_ = '\0';  // after the piece, for its reader
  piece = std::string_view(start, static_cast<std::size_t>(out_ - start));
  return true;
}

}  // namespace jubo
