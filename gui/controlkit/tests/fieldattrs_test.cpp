// Host lengths, validity checks and the stored forms of field values.
#include "gui/controlkit/fields/fieldattrs.h"

#include <gtest/gtest.h>

#include "gui/controlkit/fields/regional.h"
#include "platform/classlib/iexception.h"

namespace {

using controlkit::AStringLengthValidation;
using controlkit::DefaultValueValidation;
using controlkit::FieldAttrs;
using controlkit::Validate;
using controlkit::ZonedDecimal;

// Two double-byte characters (ideographs) and one full-width letter.
const char kKanji2[] = "\xE6\x97\xA5\xE6\x9C\xAC";  // two ideographs
// Each of these characters takes three UTF-8 bytes here but counts as two bytes in the host
// lengths below, so the expected lengths can't be read off the string sizes.
const char kWideA[] = "\xEF\xBC\xA1";               // a full-width A

// The decimal and thousands symbols are process-wide state that the number parsing depends on.
// Each test therefore starts from the same set and puts the defaults back at the end, even when a
// test such as DecimalCommaSwapsTheSeparators installs its own.
class FieldValues : public ::testing::Test {
protected:
  // The decimal symbol comes first and the thousands separator second; the other fields of the
  // structure follow in fixed order.
  void SetUp() override { controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"}); }
  void TearDown() override { controlkit::resetRegionalSymbols(); }

  // Builds a numeric field with no check unless one is asked for. Bounds and comparison value are
  // given in raw form: a sign, then exactly `length` digits with the decimal point implied, so
  // "+01000" in a 5,2 field is 10.00.
  static Validate numeric(unsigned short length, unsigned short decimals,
                          FieldAttrs::VALIDITYTYPES validity = FieldAttrs::NOCHECK, const char* min = "",
                          const char* max = "", const char* comp = "",
                          FieldAttrs::COMPARISONTYPES op = FieldAttrs::EQ) {
    return Validate(FieldAttrs::NUMERIC, length, decimals, validity, min, max, comp, op);
  }
};

// A double-byte character counts two, and every unbroken run of them costs two bytes more. "ab",
// two ideographs and "c" thus make 2 + (4 + 2) + 1 = 9. In a numeric field just the digits count,
// so "-123.45" is 5.
TEST_F(FieldValues, HostLengthsPerDataType) {
  const std::string kanji4 = std::string(kKanji2) + kKanji2;  // 8 host bytes
  const std::string mixed = std::string("ab") + kKanji2 + "c";
  struct Case {
    std::string text;
    FieldAttrs::DATATYPES type;
    unsigned short length;
  };
  const Case cases[] = {
      {"-123.45", FieldAttrs::NUMERIC, 5},
      {"12345", FieldAttrs::NUMERIC, 5},
      {"abc d", FieldAttrs::CHARACTER, 5},
      {kanji4, FieldAttrs::DBCSONLY, 10},
      {kanji4, FieldAttrs::DBCSEITHER, 10},
      {"abcd", FieldAttrs::DBCSEITHER, 4},
      {mixed, FieldAttrs::DBCSOPEN, 9},
      {std::string(kKanji2) + "a" + kWideA, FieldAttrs::DBCSOPEN, 4 + 2 + 1 + 2 + 2},
      {"", FieldAttrs::DBCSOPEN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AStringLengthValidation::realStrLength(c.text, c.type), c.length);
    // The overload taking a plain number must agree with the one taking the enum.
    EXPECT_EQ(AStringLengthValidation::realStrLength(c.text, static_cast<unsigned short>(c.type)), c.length);
  }
  const AStringLengthValidation dbcs10(10, FieldAttrs::DBCSONLY);
  EXPECT_TRUE(dbcs10.isLengthOfStringValid(kanji4));
  // One more wide letter joins the same run: 10 host bytes plus 2 make 12, over the limit of 10.
  EXPECT_FALSE(dbcs10.isLengthOfStringValid(kanji4 + kWideA));
}

// Five digits with two decimals leave three for the whole part. "1234.5" fails on its whole part
// and "1.234" on its decimals; neither is rounded or cut. Thousands separators are dropped
// wherever they stand, so "1,2.5" reads as 12.5, and reading stops at the first foreign character
// after the number. A text with no number in it counts as zero.
TEST_F(FieldValues, NumericShapeOfLengthFiveTwo) {
  const Validate v = numeric(5, 2);
  struct Case {
    const char* value;
    bool valid;
    const char* raw;
  };
  const Case cases[] = {
      {"123.45", true, "+12345"}, {"-1.5", true, "-00150"},   {"1.5CR", true, "-00150"},
      {"1.5-", true, "-00150"},   {"1,2.5", true, "+01250"},  {"", true, "+00000"},
      {"abc", true, "+00000"},    {"1234.5", false, ""},      {"1.234", false, ""},
      {" 7 ", true, "+00700"},    {"$ 4.1", true, "+00410"},  {"2.5x9", true, "+00250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(v.isValid(c.value), c.valid);
    IString key;
    IString raw;
    // The raw form is compared just for accepted values; a refusal promises nothing about the
    // output strings.
    ASSERT_EQ(v.makeNumericString(c.value, key, raw), c.valid);
    if (c.valid) {
      EXPECT_EQ(raw, c.raw);
    }
  }
}

// processString is stricter than makeNumericString: a text without a digit is refused here,
// whereas the test above has "" and "abc" stored as zero.
TEST_F(FieldValues, TypedNumbersThatAreNotNumbers) {
  const Validate v = numeric(5, 2);
  IString out;
  for (const char* text : {"", "   ", ".", "-", ".-", "-.", "xyz", "CR"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(v.processString(text, out, -1));
  }
  // An overlong input is refused as a whole, not shortened.
  EXPECT_FALSE(v.processString(std::string(1025, '1'), out, -1));
  // The last argument limits the decimals: with 2, "1.2345" is accepted and comes out as "1.23",
  // although makeNumericString refuses surplus decimals.
  ASSERT_TRUE(v.processString("1.2345", out, 2));
  EXPECT_EQ(out, "1.23");
  ASSERT_TRUE(v.processString("-5-", out, -1));
  EXPECT_EQ(out, "-5");  // a trailing sign is not doubled
  // A second decimal symbol ends the number, and what follows is ignored.
  ASSERT_TRUE(v.processString("1.2.3", out, -1));
  EXPECT_EQ(out, "1.2");
}

TEST_F(FieldValues, DecimalCommaSwapsTheSeparators) {
  // Replaces the fixture's symbols before the field is built, so the result doesn't depend on when
  // Validate reads them.
  controlkit::setRegionalSymbols({",", ".", "kr", "-", "enu"});
  const Validate v = numeric(7, 2);
  IString key;
  IString raw;
  // The dot is now the thousands separator and is dropped, and the comma starts the decimals:
  // 1234.5 fills seven digits as 0123450. On the way back the leading zeros and the plus sign go,
  // and no thousands separator is put in.
  ASSERT_TRUE(v.makeNumericString("1.234,5", key, raw));
  EXPECT_EQ(raw, "+0123450");
  EXPECT_EQ(v.rawToExternal(raw), "1234,50");
}

TEST_F(FieldValues, RangeAndComparisonChecks) {
  // Range bounds in raw form, length 5 with 2 decimals.
  const Validate range = numeric(5, 2, FieldAttrs::RANGE, "+01000", "+02000");
  // The range runs from -5.00 to -1.00. Negative values must be ordered by value and not by their
  // digits: -5.01 lies below the minimum although 00501 is the larger digit string.
  const Validate negRange = numeric(5, 2, FieldAttrs::RANGE, "-00500", "-00100");
  const Validate notLess = numeric(5, 2, FieldAttrs::COMP, "", "", "+00000", FieldAttrs::NL);
  struct Case {
    const Validate* v;
    const char* value;
    bool valid;
  };
  // Both bounds belong to the range: 10 and 20 pass, while 9.99 and 20.01 miss by the smallest
  // step two decimals allow.
  const Case cases[] = {
      {&range, "9.99", false},   {&range, "10", true},     {&range, "20", true},
      {&range, "20.01", false},  {&negRange, "-5", true},  {&negRange, "-1", true},
      {&negRange, "-5.01", false}, {&negRange, "-0.99", false}, {&negRange, "0", false},
      {&notLess, "-1", false},   {&notLess, "0", true},    {&notLess, "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.v->isValid(c.value), c.valid);
  }
}

// isComparisonValid gets the outcome of a comparison already made, value against comparison value,
// and says whether the operator accepts it. No field value is parsed here.
TEST_F(FieldValues, EveryComparisonOperator) {
  using R = Validate::COMPARERESULT;
  struct Case {
    FieldAttrs::COMPARISONTYPES op;
    bool less, equal, greater;
  };
  // NL accepts the same outcomes as GE, and NG the same as LE. An operator number outside the enum
  // accepts none of them.
  const Case cases[] = {
      {FieldAttrs::EQ, false, true, false}, {FieldAttrs::NE, true, false, true},
      {FieldAttrs::LT, true, false, false}, {FieldAttrs::NL, false, true, true},
      {FieldAttrs::GT, false, false, true}, {FieldAttrs::NG, true, true, false},
      {FieldAttrs::LE, true, true, false},  {FieldAttrs::GE, false, true, true},
      {static_cast<FieldAttrs::COMPARISONTYPES>(9), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    const Validate v = numeric(3, 0, FieldAttrs::COMP, "", "", "+005", c.op);
    EXPECT_EQ(v.isComparisonValid(R::LESS), c.less);
    EXPECT_EQ(v.isComparisonValid(R::EQUAL), c.equal);
    EXPECT_EQ(v.isComparisonValid(R::GREATER), c.greater);
  }
}

TEST_F(FieldValues, CharacterChecks) {
  const std::string kanji4 = std::string(kKanji2) + kKanji2;
  const Validate dbcsOnly(FieldAttrs::DBCSONLY, 10, 0, FieldAttrs::NOCHECK, "", "", "", FieldAttrs::EQ);
  EXPECT_TRUE(dbcsOnly.isValid(kanji4));
  // Refused for length: the five wide characters need 10 + 2 = 12 host bytes in a field of 10.
  EXPECT_FALSE(dbcsOnly.isValid(kanji4 + kWideA));
  EXPECT_FALSE(dbcsOnly.isValid("ab"));  // single bytes in a double-byte-only field
  EXPECT_TRUE(dbcsOnly.isValid(""));
  const Validate either(FieldAttrs::DBCSEITHER, 10, 0, FieldAttrs::NOCHECK, "", "", "", FieldAttrs::EQ);
  EXPECT_TRUE(either.isValid("abc"));
  EXPECT_TRUE(either.isValid(kKanji2));
  // Refused for the mixture and not for length: 1 + 4 + 2 = 7 bytes would fit into 10. Such a
  // field holds either kind of character, but not both at once.
  EXPECT_FALSE(either.isValid(std::string("a") + kKanji2));
  // Character ranges go by string order, so "CZZ" lies between the bounds and "DA", being longer
  // than "D", comes after the maximum.
  const Validate range(FieldAttrs::CHARACTER, 3, 0, FieldAttrs::RANGE, "B", "D", "", FieldAttrs::EQ);
  EXPECT_FALSE(range.isValid("A"));
  EXPECT_TRUE(range.isValid("B"));
  EXPECT_TRUE(range.isValid("CZZ"));
  EXPECT_FALSE(range.isValid("DA"));
  EXPECT_FALSE(range.isValid("BBBB"));  // longer than the field
  const Validate ne(FieldAttrs::CHARACTER, 3, 0, FieldAttrs::COMP, "", "", "X", FieldAttrs::NE);
  EXPECT_FALSE(ne.isValid("X"));
  EXPECT_TRUE(ne.isValid("Y"));
  // A list of values is checked elsewhere: nothing here refuses a value.
  const Validate values(FieldAttrs::CHARACTER, 3, 0, FieldAttrs::VALUES, "", "", "", FieldAttrs::EQ);
  EXPECT_TRUE(values.isValid("ANY"));
}

// isRangeValid returns 0 for a good range, 1 when the minimum doesn't fit the field, 2 when the
// maximum doesn't, and 3 when the two are the wrong way round. Good values come back in raw form,
// ready to be kept as the field's bounds.
TEST_F(FieldValues, DesignerRangesAndComparisonValues) {
  const Validate v = numeric(5, 2);
  IString min;
  IString max;
  EXPECT_EQ(v.isRangeValid("10", "20", min, max), 0);
  EXPECT_EQ(min, "+01000");
  EXPECT_EQ(max, "+02000");
  EXPECT_EQ(v.isRangeValid("1000", "20", min, max), 1);
  EXPECT_EQ(v.isRangeValid("1", "1.234", min, max), 2);
  // Each value fits by itself, but -1 is greater than -5.
  EXPECT_EQ(v.isRangeValid("-1", "-5", min, max), 3);
  EXPECT_EQ(v.isRangeValid("-5", "-1", min, max), 0);
  IString comp;
  EXPECT_TRUE(v.isCompValueValid("-1.5", comp));
  EXPECT_EQ(comp, "-00150");
  EXPECT_FALSE(v.isCompValueValid("1000", comp));

  // With length 7 the raw strings carry seven digits after the sign. Displaying them removes
  // leading zeros but keeps one digit before the decimal symbol, so "+0000001" shows as "0.01".
  const Validate stored = numeric(7, 2, FieldAttrs::RANGE, "-0012345", "+0000000", "+0000001");
  stored.displayRange(min, max);
  EXPECT_EQ(min, "-123.45");
  EXPECT_EQ(max, "0.00");
  EXPECT_EQ(stored.displayCompValue(), "0.01");
  EXPECT_EQ(stored.displayToExternalForm("-0000000"), "0.00");  // no sign on zero
  EXPECT_EQ(stored.displayToExternalForm(""), "");
  const Validate chars(FieldAttrs::CHARACTER, 4, 0, FieldAttrs::NOCHECK, "", "", "", FieldAttrs::EQ);
  // Only numeric fields have a raw form to convert; a character value passes through even if it
  // looks like one.
  EXPECT_EQ(chars.displayToExternalForm("-0012"), "-0012");
}

// The zoned form has exactly `length` digits and no decimal symbol, with a minus folded into the
// last digit: "p" is a negative 0 and "y" a negative 9. So -1.5 in a 5,2 field is 00150 with its
// last digit changed, "0015p". Converting back keeps the leading zeros and puts the sign, plus or
// minus, at the end.
TEST_F(FieldValues, ZonedForms) {
  struct Case {
    unsigned short length, decimals;
    const char* display;
    const char* zoned;
    const char* back;
  };
  const Case cases[] = {
      {5, 2, "-1.5", "0015p", "001.50-"},
      {5, 2, "1.5", "00150", "001.50+"},
      {5, 2, "12.349", "01234", "012.34+"},  // surplus decimals cut
      {3, 0, "-9", "00y", "009-"},
      {3, 0, "12345", "345", "345+"},  // keeps the last length digits
      {4, 1, "+7", "0070", "007.0+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const ZonedDecimal z(c.length, c.decimals);
    EXPECT_EQ(z.numericToZonedDecimal(c.display), c.zoned);
    EXPECT_EQ(z.zonedDecimalToNumeric(c.zoned), c.back);
  }
  ZonedDecimal comma(5, 2);
  // The symbol applies in both directions, to the text read and to the text produced.
  comma.setDecimalSymbol(',');
  EXPECT_EQ(comma.numericToZonedDecimal("-1,5"), "0015p");
  EXPECT_EQ(comma.zonedDecimalToNumeric("0015p"), "001,50-");
}

// Default values are typed like field values but stored in zoned form. "1,234" is refused because
// without its separator it has four whole digits where three fit; blanks are stored as zero.
TEST_F(FieldValues, DefaultValues) {
  const DefaultValueValidation num(FieldAttrs::NUMERIC, 5, 2);
  IString stored;
  struct Case {
    const char* value;
    bool valid;
    const char* stored;
  };
  const Case cases[] = {
      {"-1.5", true, "0015p"}, {"1.5CR", true, "0015p"}, {"  ", true, "00000"},
      {"1,234", false, ""},    {"123.45", true, "12345"}, {"1.234", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(num.isValid(c.value, stored) != 0, c.valid);
    if (c.valid) {
      EXPECT_EQ(stored, c.stored);
    }
  }
  // The caller names the decimal symbol of the text. With a blank instead, the dot is taken.
  EXPECT_EQ(num.internalForm("-1,5", ','), "0015p");
  EXPECT_EQ(num.internalForm("-1.5", ' '), "0015p");
  // Unlike ZonedDecimal, this form drops the leading zeros and writes no plus sign; a minus still
  // trails.
  EXPECT_EQ(num.externalForm("0015p", ' '), "1.50-");
  EXPECT_EQ(num.externalForm("12345", ' '), "123.45");
  const DefaultValueValidation chars(FieldAttrs::CHARACTER, 3, 0);
  ASSERT_TRUE(chars.isValid("abc", stored));
  EXPECT_EQ(stored, "abc");
  EXPECT_FALSE(chars.isValid("abcd", stored));
  EXPECT_EQ(chars.externalForm("0015p", ' '), "0015p");
}

// A numeric field may have at most 31 digits and no more decimals than digits. The constructor
// enforces this, so no object with an impossible shape exists. The text, file name and line number
// carried by the exception are fixed values this test holds it to.
TEST_F(FieldValues, ImpossibleNumericShapesThrow) {
  for (const auto& [length, decimals] : {std::pair{32, 0}, std::pair{3, 4}}) {
    SCOPED_TRACE(length);
    try {
      DefaultValueValidation bad(FieldAttrs::NUMERIC, static_cast<unsigned short>(length),
                                 static_cast<unsigned short>(decimals));
      ADD_FAILURE() << "no exception";
    } catch (const IInvalidParameter& e) {
      EXPECT_STREQ(e.text(), "Invalid numerics");
      EXPECT_STREQ(e.locationAtIndex(0)->fileName(), "defval");
      EXPECT_EQ(e.locationAtIndex(0)->lineNumber(), 73u);
    }
  }
  // The limits themselves are allowed, even with every digit a decimal, and they don't bind
  // character fields.
  EXPECT_NO_THROW(DefaultValueValidation(FieldAttrs::NUMERIC, 31, 31));
  EXPECT_NO_THROW(DefaultValueValidation(FieldAttrs::CHARACTER, 200, 0));
}

}  // namespace
