// Float texts and the edit-word routine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rpg/rpgcheck/core/editwords.h"

namespace editwords_test {
namespace {

using namespace rpgcheck;

TEST(FloatTexts, ParseTextsToTheirValueAndEnd) {
  // An end of -1 means the whole text was read; otherwise it is the offset of the first character
  // that does not belong to the number.
  struct parse_case {
    std::string text;
    double value;
    int end;
  };
  // Blanks around the number are accepted and a comma serves as decimal point. "3.0x" keeps the
  // value read so far and stops at offset 3.
  const parse_case cases[] = {
      {"12.5", 12.5, -1},
      {" -0.00123E+2 ", -0.123, -1},
      {"1,5", 1.5, -1},
      {"3.0x", 3.0, 3},
      {"abc", 0.0, 0},
      {"12345678901234567890", 1.2345678901234567e19, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -2, so an end that was not set shows up as a failure.
    int end = -2;
    const double v = parse_float_text(c.text.data(), static_cast<int>(c.text.size()), &end);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_EQ(end, c.end);
  }
  int end = 0;
  // 10 to the power 320 does not fit a double, while 1E-320 itself still exists as a denormal
  // above zero.
  const double tiny = parse_float_text("1E-320", 6, &end);
  EXPECT_GT(tiny, 0.0) << "divided in two steps, no power overflows";
  EXPECT_LT(tiny, 1e-319);
  const std::string long_text(300, '9');
  EXPECT_TRUE(std::isfinite(parse_float_text(long_text.data(), 300, &end))) << "reads at most 111 characters";
}

TEST(FloatTexts, EditTextCutsDigits) {
  EXPECT_EQ(format_float8(0, ','), "+0,000000000000000E+000");
  EXPECT_EQ(format_float8(12.5, '.'), "+1.250000000000000E+001");
  EXPECT_EQ(format_float8(-0.5, 'x'), "-5.000000000000000E-001");
  // The first 18 characters are the sign, one digit, the point and 15 decimals; rounding would
  // make the last one 7.
  EXPECT_EQ(format_float8(2.0 / 3.0, '.').substr(0, 18), "+6.666666666666666") << "cut, never rounded";
  EXPECT_EQ(format_float8(1e300, '.').size(), static_cast<std::size_t>(kFloatEditLength));
}

TEST(EditWords, DigitsFillTheBodyWithSuppressionFillAndCurrency) {
  struct edit_case {
    const char* word;
    edit_word_analysis analysis;
    const char* digits;
    const char* result;
  };
  // With "001234" the first four positions take 0, 0, 1 and 2. The two zeros go blank and the
  // symbol moves next to the 1, giving " $12.34". The L in "0012L" is a 3 with a negative sign,
  // which keeps the CR; a positive number blanks it.
  const edit_case cases[] = {
      {"  0.  ", {6, 0, 0, 3, 0}, "00123", "  1.23"},
      {"  0.  ", {6, 0, 0, 3, 0}, "00005", "   .05"},
      {"  0.  ", {6, 0, 0, 3, 0}, "00000", "   .00"},
      {"  0.  CR", {6, 2, 0, 3, 0}, "0012L", "  1.23CR"},
      {"  0.  CR", {6, 2, 0, 3, 0}, "00123", "  1.23  "},
      {"  *.  ", {6, 0, 0, 3, 0}, "00005", "***.05"},
      {"  $0.  ", {7, 0, 0, 4, 3}, "000123", "  $1.23"},
      {"  $0.  ", {7, 0, 0, 4, 3}, "001234", " $12.34"},
      {" , 0.  ", {7, 0, 0, 4, 0}, "000005", "    .05"},
      {"  0.  &X", {6, 0, 2, 3, 0}, "00123", "  1.23 X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " / " + c.digits);
    const std::string digits = c.digits;
    // This descriptor has the type before the decimals.
    const digit_descriptor d{static_cast<std::uint32_t>(digits.size()), 'Z', 2};
    EXPECT_EQ(apply_edit_word(c.word, c.analysis, digits, d), c.result);
  }
  // Digit strings beyond the work area are cut, not written past it.
  const std::string many(60, '1');
  EXPECT_EQ(apply_edit_word("      ", {6, 0, 0, 0, 0}, many, {60, 'Z', 0}).size(), 6u);
}

}  // namespace

}  // namespace editwords_test
