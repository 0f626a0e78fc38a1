#pragma once
// The bytes of a WAVE file of 16-bit mono PCM samples at rate: the demo's alert sound and the
// sound tests' chime.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

inline void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string MonoWave(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string wave = "RIFF";
  PutLittleEndian(wave, 36 + dataBytes, 4);
  wave += "WAVEfmt ";
  PutLittleEndian(wave, 16, 4);
  PutLittleEndian(wave, 1, 2);  // PCM
  PutLittleEndian(wave, 1, 2);  // mono
  PutLittleEndian(wave, rate, 4);
  PutLittleEndian(wave, rate * 2, 4);
  PutLittleEndian(wave, 2, 2);
  PutLittleEndian(wave, 16, 2);
  wave += "data";
  PutLittleEndian(wave, dataBytes, 4);
  for (const std::int16_t sample : samples) PutLittleEndian(wave, static_cast<std::uint16_t>(sample), 2);
  return wave;
}

}  // namespace demo
