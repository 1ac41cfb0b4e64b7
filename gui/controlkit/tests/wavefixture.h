// A wave file made by a test: mono, 8 kHz, 16 bits, a 440 Hz square tone.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace wavefixture {

inline void writeWave(const std::string& path, unsigned milliseconds) {
  const uint32_t rate = 8000, samples = rate * milliseconds / 1000, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
      u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t((i * 440 * 2 / rate) % 2 ? 8000 : -8000)));
}

}  // namespace wavefixture
