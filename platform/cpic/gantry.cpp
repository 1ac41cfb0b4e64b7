#include "platform/cpic/gantry.h"

#include "platform/cpic/snanode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint16_t load16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t load32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void store16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

std::string padded(const std::string& text) {
  std::string out = text.substr(0, 8);
  out.resize(8, ' ');
  return out;
}

std::uint16_t queryPartners(unsigned char* block) {
  if (load16(block + gantry::kVerbOffset) != gantry::kVerbQueryPartners ||
      block[gantry::kFormatOffset] != gantry::kFormatPartners)
    return gantry::kRcParameterCheck;
  // The work buffer's address is a 32-bit field: the caller's buffer lies
  // below 4 GB.
  auto* buffer = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(load32(block + gantry::kBufferOffset)));
  const std::uint32_t size = load32(block + gantry::kBufferSizeOffset);
  if (!buffer || size == 0) return gantry::kRcParameterCheck;
  if (!snanode::active()) return gantry::kRcNodeNotStarted;
  const snanode::Config config = snanode::readConfig();
  if (config.forcedRc) return *config.forcedRc;

  const std::size_t asked = load16(block + gantry::kCountOffset);
  const std::size_t fits = size / gantry::kEntrySize;
  const std::size_t count = std::min({asked, fits, config.partners.size()});
  unsigned char* entry = buffer;
  for (std::size_t i = 0; i < count; ++i, entry += gantry::kEntrySize) {
    store16(entry, static_cast<std::uint16_t>(gantry::kEntrySize));
    std::memcpy(entry + 2, padded(config.partners[i]).data(), 8);
    std::memcpy(entry + 10, padded("OSTRIN").data(), 8);
  }
  store16(block + gantry::kCountOffset, static_cast<std::uint16_t>(count));
  return gantry::kRcOk;
}

}  // namespace

extern "C" void Gantry(unsigned char* block, std::uint32_t length) {
  if (!block || length < gantry::kBlockSize) return;
  std::uint16_t rc;
  try {
    rc = queryPartners(block);
  } catch (const std::exception&) {
    rc = gantry::kRcParameterCheck;  // an unreadable configuration or run-time folder
  }
  store16(block + gantry::kRcOffset, rc);
}
