// Values of numeric fields in their host storage form (packed decimal,
// big-endian binary, zoned decimal): their sign, and packed and binary values
// as zoned decimal text. Zoned text is ASCII: digits 0x30-0x39, the last
// character of a negative value with the zone 0x7 (0x70-0x79).
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

namespace rpgcheck {

struct numeric_descriptor {
  std::uint32_t digits;
  std::uint8_t decimals;
  char type;  // 'B' binary, 'D' packed decimal, 'Z' zoned decimal
};

constexpr std::uint32_t kMsgPackedNotValid = 907;  // RNT2647
// The most digits a binary field holds.
constexpr std::uint32_t kMaxBinaryDigits = 10;

// -1, 0 or 1. A descriptor of another type or size is an internal error.
PLAT_TEST_EXPORT int sign_of_value(const std::uint8_t* value, const numeric_descriptor& descriptor);

// A packed value of `digits` digits into `width` zoned characters: a positive
// shift drops that many low-order digits, a negative one leaves that many
// zero digits at the right. 0, or kMsgPackedNotValid for a bad digit or sign.
PLAT_TEST_EXPORT std::uint32_t packed_to_zoned(const std::uint8_t* value, char* out, std::uint32_t digits, int width,
                                               int shift);
// The same for a binary value (16-bit below 6 digits, else 32-bit).
PLAT_TEST_EXPORT void binary_to_zoned(const std::uint8_t* value, char* out, std::uint32_t digits, int width, int shift);

}  // namespace rpgcheck
