#include "rpg/rpgcheck/core/numconv.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/core/fatalexit.h"

namespace rpgcheck {
namespace {

constexpr char kNegativeZone = 0x70;
constexpr char kPositiveZone = 0x30;

long binary_value(const std::uint8_t* value, std::uint32_t digits) {
  if (digits < 6) return static_cast<std::int16_t>(value[0] << 8 | value[1]);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value[0]) << 24 | static_cast<std::uint32_t>(value[1]) << 16 |
                                   static_cast<std::uint32_t>(value[2]) << 8 | value[3]);
}

// The digit nibbles of a packed value of `digits` digits, highest first, and its sign nibble.
std::string packed_digits(const std::uint8_t* value, std::uint32_t digits, int& sign) {
  const std::uint32_t bytes = digits / 2 + 1;
  std::string nibbles;
  for (std::uint32_t i = 0; i < bytes; ++i) {
    nibbles += static_cast<char>(value[i] >> 4);
    nibbles += static_cast<char>(value[i] & 0x0F);
  }
  sign = nibbles.back();
  nibbles.pop_back();
  return nibbles.substr(nibbles.size() - digits);
}

// Writes the digits (values 0-9) right-aligned into out[0..width), after
// dropping `shift` low-order digits or before -shift zero digits.
void place(const std::string& digits, char* out, int width, int shift) {
  std::memset(out, '0', static_cast<std::size_t>(std::max(width, 0)));
  std::string kept = digits;
  if (shift > 0) kept = kept.substr(0, kept.size() - std::min<std::size_t>(kept.size(), static_cast<std::size_t>(shift)));
  const int right = shift < 0 ? std::min(-shift, width) : 0;
  const int room = width - right;
  if (static_cast<int>(kept.size()) > room) kept = kept.substr(kept.size() - static_cast<std::size_t>(room));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    out[static_cast<std::size_t>(room) - kept.size() + i] = static_cast<char>('0' + kept[i]);
  }
}

bool all_zero(const char* out, int width) {
  for (int i = 0; i < width; ++i) {
    if (out[i] != '0') return false;
  }
  return true;
}

void mark_negative(char* out, int width) {
  if (width <= 0 || all_zero(out, width)) return;
  out[width - 1] = static_cast<char>(kNegativeZone | (out[width - 1] & 0x0F));
}

}  // namespace

int sign_of_value(const std::uint8_t* value, const numeric_descriptor& d) {
  if (d.type != 'B' && d.type != 'D' && d.type != 'Z') leave_run(kFatalInternal);
  if (d.digits == 0 || d.digits < d.decimals) leave_run(kFatalInternal);
  if (d.type == 'B') {
    if (d.digits > kMaxBinaryDigits) leave_run(kFatalInternal);
    const long v = binary_value(value, d.digits);
    return v == 0 ? 0 : v < 0 ? -1 : 1;
  }
  if (d.type == 'Z') {
    bool zero = true;
    for (std::uint32_t i = 0; i < d.digits; ++i) zero = zero && (value[i] & 0x0F) == 0;
    if (zero) return 0;
    return (value[d.digits - 1] & 0x40) != 0 ? -1 : 1;
  }
  int sign = 0;
  const std::string digits = packed_digits(value, d.digits, sign);
  if (digits.find_first_not_of('\0') == std::string::npos) return 0;
  return sign == 0xB || sign == 0xD ? -1 : 1;
}

std::uint32_t packed_to_zoned(const std::uint8_t* value, char* out, std::uint32_t digits, int width, int shift) {
  int sign = 0;
  const std::string all = packed_digits(value, digits, sign);
  std::uint32_t result = 0;
  for (char d : all) {
    if (d > 9) result = kMsgPackedNotValid;
  }
  std::string clean = all;
  for (char& d : clean) d = std::min<char>(d, 9);
  place(clean, out, width, shift);
  switch (sign) {
    case 0xC: case 0xA: case 0xE: case 0xF:
      break;
    case 0xB: case 0xD:
      mark_negative(out, width);
      break;
    default:
      if (width > 0) out[width - 1] = static_cast<char>(kPositiveZone | (out[width - 1] & 0x0F));
      result = kMsgPackedNotValid;
      break;
  }
  return result;
}

void binary_to_zoned(const std::uint8_t* value, char* out, std::uint32_t digits, int width, int shift) {
  const long v = binary_value(value, digits);
  const std::string text = std::to_string(v < 0 ? -static_cast<long long>(v) : static_cast<long long>(v));
  std::string nibbles;
  for (char c : text) nibbles += static_cast<char>(c - '0');
  place(nibbles, out, width, shift);
  if (v < 0) mark_negative(out, width);
}

}  // namespace rpgcheck
