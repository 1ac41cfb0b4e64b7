// Status codes of ON-ERROR.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rpg/rpgcheck/core/statuscodes.h"

namespace statuscodes_test {
namespace {

using namespace rpgcheck;

// Pins the table's size and both ends: 83 entries, code 100 at index 0 and kStatusAll at index 82.
// A code that is not in the table gives -1, such as 99 just below the first.
TEST(StatusCodes, TableLookups) {
  EXPECT_EQ(status_code_count(), 83);
  EXPECT_EQ(status_code_index(100), 0);
  EXPECT_EQ(status_code_index(1011), 46);
  EXPECT_EQ(status_code_index(99), -1);
  EXPECT_EQ(status_code_index(1332), -1);
  EXPECT_EQ(status_code_index(kStatusAll), 82);
  EXPECT_TRUE(is_valid_status_code(1218));
  EXPECT_TRUE(is_valid_status_code(100));
  for (const long value : {0L, 50L, 1000L, 9999L, 12345L, 100001L}) EXPECT_FALSE(is_valid_status_code(value)) << value;
}

// The written number: up to five digits, leading zeros or not.
TEST(StatusCodes, WrittenNumbers) {
  // A value of -1 means the text is refused. Six characters are too many even with a leading zero,
  // while 9999 and 0 are read as numbers although is_valid_status_code turns them down.
  const struct {
    const char* text;
    long value;
  } cases[] = {{"00102", 102}, {"1211", 1211}, {"01211", 1211}, {"09999", 9999}, {"00000", 0},
               {"123456", -1}, {"012110", -1}, {"12.5", -1},    {"-100", -1},    {"1E2", -1}, {"", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(status_code_number(c.text, std::strlen(c.text)), c.value);
  }
}

TEST(StatusCodes, SpecialWordsMarkTheirRanges) {
  init_first_file_index();
  // Marks into two fresh arrays and asks that the code's entry is set and both arrays agree. The
  // index is used unchecked, so the code must be one the table holds.
  const auto handled = [](std::initializer_list<std::int32_t> marked, std::int32_t code) {
    std::vector<std::uint8_t> a(83), b(83);
    for (std::int32_t m : marked) mark_status_codes(a.data(), b.data(), m);
    return a[static_cast<std::size_t>(status_code_index(code))] == 1 && a == b;
  };
  EXPECT_TRUE(handled({kStatusFile}, 1211));
  EXPECT_FALSE(handled({kStatusFile}, 202));
  EXPECT_FALSE(handled({kStatusFile}, kStatusAll));
  EXPECT_TRUE(handled({kStatusProgram}, 970));
  EXPECT_FALSE(handled({kStatusProgram}, 1011));
  // Takes an ordinary code from each range and the entries of the three special words themselves.
  for (std::int32_t code : {100, 1331, kStatusFile, kStatusProgram, kStatusAll}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(handled({kStatusAll}, code));
  }
}

}  // namespace

}  // namespace statuscodes_test
