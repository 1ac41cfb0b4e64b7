#include "rpg/rpgcheck/core/numconv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"

namespace rpgcheck {
namespace {

std::string packed(std::vector<std::uint8_t> bytes, std::uint32_t digits, int width, int shift, std::uint32_t* result) {
  std::string out(static_cast<std::size_t>(width), '?');
  *result = packed_to_zoned(bytes.data(), out.data(), digits, width, shift);
  return out;
}

TEST(NumericValues, PackedToZoned) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t digits;
    int width, shift;
    std::string zoned;
    std::uint32_t result;
  };
  const Case cases[] = {
      {{0x12, 0x3C}, 3, 5, 0, "00123", 0},
      {{0x12, 0x3D}, 3, 5, 0, "0012\x73", 0},
      {{0x00, 0x0D}, 3, 3, 0, "000", 0},            // negative zero stays '0'
      {{0x01, 0x23, 0x4F}, 4, 3, 0, "234", 0},      // high digits that do not fit are dropped
      {{0x12, 0x3C}, 3, 4, 1, "0012", 0},           // one low digit dropped
      {{0x12, 0x3C}, 3, 5, -2, "12300", 0},         // two zero digits at the right
      {{0x1A, 0x3C}, 3, 3, 0, "193", kMsgPackedNotValid},
      {{0x12, 0x31}, 3, 3, 0, "123", kMsgPackedNotValid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoned);
    std::uint32_t result = 1;
    EXPECT_EQ(packed(c.bytes, c.digits, c.width, c.shift, &result), c.zoned);
    EXPECT_EQ(result, c.result);
  }
}

TEST(NumericValues, BinaryToZoned) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t digits;
    int width, shift;
    std::string zoned;
  };
  const Case cases[] = {
      {{0xFF, 0xFB}, 5, 3, 0, "00\x75"},                // -5
      {{0x30, 0x39}, 5, 3, 2, "123"},                   // 12345, two digits dropped
      {{0x00, 0x00}, 4, 2, 0, "00"},
      {{0x00, 0x01, 0xE2, 0x40}, 9, 6, 0, "123456"},    // 32-bit from 6 digits
      {{0xFF, 0xFE, 0x1D, 0xC0}, 9, 6, 0, "12345\x76"}, // -123456
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoned);
    std::string out(static_cast<std::size_t>(c.width), '?');
    binary_to_zoned(c.bytes.data(), out.data(), c.digits, c.width, c.shift);
    EXPECT_EQ(out, c.zoned);
  }
}

TEST(NumericValues, SignOfAValue) {
  const std::uint8_t packed_negative[] = {0x12, 0x3D};
  const std::uint8_t packed_zero[] = {0x00, 0x0D};
  const std::uint8_t binary_negative[] = {0xFF, 0xFB};
  const std::uint8_t zoned_negative_zero[] = {0x30, 0x70};
  const std::uint8_t zoned_negative[] = {0x31, 0x72};
  EXPECT_EQ(sign_of_value(packed_negative, {3, 0, 'D'}), -1);
  EXPECT_EQ(sign_of_value(packed_zero, {3, 0, 'D'}), 0);
  EXPECT_EQ(sign_of_value(binary_negative, {4, 0, 'B'}), -1);
  EXPECT_EQ(sign_of_value(zoned_negative_zero, {2, 0, 'Z'}), 0);
  EXPECT_EQ(sign_of_value(zoned_negative, {2, 0, 'Z'}), -1);
  EXPECT_THROW(sign_of_value(packed_zero, {3, 0, 'P'}), run_exit);
  EXPECT_THROW(sign_of_value(packed_zero, {2, 3, 'D'}), run_exit);
  EXPECT_THROW(sign_of_value(binary_negative, {11, 0, 'B'}), run_exit);
}

}  // namespace
}  // namespace rpgcheck
