// The checks of the validation library: numbers within limits, text
// lengths, hexadecimal and double-byte literals and names, with the message
// each refusal reports.
#include <gtest/gtest.h>

#include <memory>

#include "forms/sheetpages/kit/validatekit.h"

namespace {

struct Row {
  const char* text;
  unsigned long code;
};

void expectRows(kwValidation& check, std::initializer_list<Row> rows) {
  // The text goes into the failure message, since all rows share this one line.
  for (const Row& r : rows) EXPECT_EQ(check.validate(IString(r.text)), r.code) << '"' << r.text << '"';
}

TEST(ValidateKit, NumbersWithinLimits) {
  kwIntegerRangeValidation range(1, 27);
  // Both limits belong to the range and blanks around a number are ignored. The twenty nines
  // overflow a long, which is reported as not a number instead of out of range.
  expectRows(range, {{"1", 0}, {"27", 0}, {" 12 ", 0}, {"0", 24025}, {"28", 24025}, {"-3", 24025},
                     {"", vkmsg::kNotANumber}, {"1a", vkmsg::kNotANumber},
                     {"99999999999999999999", vkmsg::kNotANumber}});
  EXPECT_EQ(range.validate(28L), 24025u);
  // A negative lower limit is what lets the minus key through, and then only at the first
  // position.
  range.setLimit(-5, 5);
  EXPECT_EQ(range.validate(IString("-3")), 0u);
  EXPECT_EQ(range.validateKeyPress('-', 0), 0);
  EXPECT_NE(range.validateKeyPress('-', 1), 0);
  EXPECT_NE(range.validateKeyPress('x', 0), 0);
}

TEST(ValidateKit, DecimalNumbersFitTheFieldsDigits) {
  kwTextNumberValidation packed(5, 2);  // 5 digits, 2 decimal positions: 999.99
  // A comma counts as the decimal point, so +1,25 has one whole digit and two decimals. 1000 has
  // four whole digits where 5 - 2 = 3 are allowed.
  expectRows(packed, {{"999.99", 0}, {"-12.5", 0}, {"0", 0}, {" 7 ", 0}, {"+1,25", 0},
                      {"1000", vkmsg::kTooManyDigits}, {"1.234", vkmsg::kTooManyDecimals},
                      {"", vkmsg::kNotADecimalNumber}, {".", vkmsg::kNotADecimalNumber},
                      {"1.2.3", vkmsg::kNotADecimalNumber}, {"12a", vkmsg::kNotADecimalNumber}});
  // Without decimals all three digits may be whole ones. The point key still passes, because the
  // key check does not look at the limits; the finished text 1.5 is refused.
  packed.setLimits(3, 0);
  expectRows(packed, {{"999", 0}, {"1.5", vkmsg::kTooManyDecimals}});
  EXPECT_EQ(packed.validateKeyPress('.', 0), 0);
  kwTextNumberValidation pointSize;  // 0.1 to 999.9, or nothing
  // No digit limits are given here, so 1000 fails by the range and not by its digits. Empty text
  // passes although it has no value within the range.
  pointSize.setRange(0.1, 999.9);
  pointSize.allowEmpty(1);
  expectRows(pointSize, {{"0.1", 0}, {"999.9", 0}, {"12,5", 0}, {"", 0}, {"0", 24025}, {"1000", 24025},
                         {"x", vkmsg::kNotADecimalNumber}});
  EXPECT_NE(packed.validateKeyPress('x', 0), 0);
}

// A range given as texts: any digits, the value within the two.
TEST(ValidateKit, DecimalNumbersWithinTextLimits) {
  kwTextNumberValidation points("0.1", "999,9");
  expectRows(points, {{"0.1", 0}, {"999.9", 0}, {"12,5", 0}, {"0.05", 24025}, {"1000", 24025}, {"A", vkmsg::kNotADecimalNumber}});
  // Two null limits set no bound: a value of twelve digits passes.
  kwTextNumberValidation open(nullptr, nullptr);
  expectRows(open, {{"123456789.125", 0}});
}

TEST(ValidateKit, LiteralsAndLengths) {
  kwHexStringValidation hex(3, 2);  // a three-character field: up to 6 digits
  // The odd count is found before the length is looked at. Empty text has an even count, 0, and
  // fails only by the minimum of 2.
  expectRows(hex, {{"C1C2", 0}, {"c1c2c3", 0}, {"C1C", vkmsg::kOddHexDigits}, {"C1G2", vkmsg::kNotHexadecimal},
                   {"", vkmsg::kHexLength}, {"C1C2C3C4", vkmsg::kHexLength}});
  EXPECT_NE(hex.validateKeyPress('g', 0), 0);

  kwGraphicStringValidation graphic(2);
  // The shift bytes at the ends do not count: abcd is four bytes, two characters, just the limit.
  // The literals are split because a, b and c are hexadecimal digits and would otherwise be read
  // into the \x escape before them.
  expectRows(graphic, {{"\x1e" "abcd" "\x1f", 0}, {"abcd", 0}, {"abc", vkmsg::kNotGraphic},
                       {"ab\x1e" "cd", vkmsg::kNotGraphic}, {"abcdef", vkmsg::kTooLong}});

  kwTextLengthValidation length(5);
  expectRows(length, {{"abcde", 0}, {"abcdef", vkmsg::kTooLong}});
  // A limit of 0 switches the length check off.
  length.setLimits(0);
  expectRows(length, {{"abcdefghijk", 0}});
  // Any check may be followed by one against the host.
  EXPECT_EQ(length.getHeavyValidation(), nullptr);
  kwCCSIDHeavyValidation host;
  length.setHeavyValidation(&host);
  EXPECT_EQ(length.getHeavyValidation(), &host);
}

TEST(ValidateKit, Names) {
  kwGeneralNameValidation name(7, 0, nullptr);
  // The first code answers a wrong character after the first, the second a name that is too long.
  // A wrong first character keeps its own message.
  name.setErrorCodes(24949, 24942);
  expectRows(name, {{"PRF", 0}, {"$A_1#@", 0}, {"", vkmsg::kNameRequired}, {"1AB", vkmsg::kNameFirstCharacter},
                    {"A-B", 24949}, {"ABCDEFGH", 24942}});
  EXPECT_NE(name.validateKeyPress('1', 0), 0);
  EXPECT_EQ(name.validateKeyPress('1', 1), 0);
  EXPECT_EQ(name.validateKeyPress('-', 2), 24949);
  kwGeneralNameValidation optional(10, 1, nullptr);
  // Blanks alone count as an empty name, which the second argument allows here.
  expectRows(optional, {{"  ", 0}});
}

TEST(ValidateKit, AliasAndAlternativeNames) {
  struct NameRow {
    const char* text;
    int alias, altname, name;
  };
  // The limits are 30 characters for an alias, 8 for an alternative name and 10 for a name.
  // $ORD#NO@_1 has exactly 10 and ORDERNUMBER 11, so only the first is a name.
  const NameRow rows[] = {{"CUSTOMER_NUMBER", 1, 0, 0}, {"CUSTNAME", 1, 1, 1}, {" ORDNO ", 1, 1, 1},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 1, 0, 0}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 0, 0, 0},
                          {"1ST", 0, 0, 0}, {"A-B", 0, 0, 0}, {"", 0, 0, 0}, {"   ", 0, 0, 0},
                          {"$ORD#NO@_1", 1, 0, 1}, {"ORDERNUMBER", 1, 0, 0}};
  for (const NameRow& r : rows) {
    EXPECT_EQ(nameValidation::valid_Name(IString(r.text)), r.name) << r.text;
    EXPECT_EQ(nameValidation::valid_ALIAS_name(IString(r.text)), r.alias) << r.text;
    EXPECT_EQ(nameValidation::valid_ALTNAME_name(IString(r.text)), r.altname) << r.text;
  }
  // Positions count from 0, so 7 is the last place of eight.
  EXPECT_TRUE(charValidation::valid_ALTNAME_chars('A', 7));
  EXPECT_FALSE(charValidation::valid_ALTNAME_chars('A', 8));
  EXPECT_TRUE(charValidation::valid_ALIAS_chars('_', 29));
  EXPECT_FALSE(charValidation::valid_ALIAS_chars('_', 0));
}

}  // namespace

// Mapped values by the field's format: the digits, separators and markers
// where the format has them, real dates and times, *BLANK and *CUR always.
TEST(ValidateKit, MappedValuesFitTheFieldsFormat) {
  struct Case {
    const char* format;
    const char* value;
    bool accepted;
  };
  // The pairs differ in one point each: 2024 is a leap year and 2023 is not, 24:00:00 ends the day
  // and a second later is refused, and hour 13 does not go with a PM marker.
  const Case cases[] = {
      {"yyyy-MM-dd", "2024-02-29", true},   {"yyyy-MM-dd", "2023-02-29", false},
      {"yyyy-MM-dd", "0000-01-01", false},  {"yyyy-MM-dd", "2024/02/01", false},
      {"yyyy-MM-dd", "2024-2-01", false},   {"yyyy-MM-dd", "*BLANK", true},
      {"yyyy-MM-dd", "*CUR", true},         {"MM/dd/yy", "12/31/99", true},
      {"MM/dd/yy", "13/01/99", false},      {"yy/DDD", "24/366", true},
      {"yy/DDD", "23/366", false},          {"hh:ii:ss", "24:00:00", true},
      {"hh:ii:ss", "24:00:01", false},      {"hh.ii.ss", "12.60.00", false},
      {"hh:ii AM", "01:30 PM", true},       {"hh:ii AM", "13:30 PM", false},
      {"hh:ii AM", "01:30 XM", false},      {"yyyy-MM-dd-hh.ii.ss.nnnnnn", "2024-01-31-23.59.59.000001", true},
      {"", "anything", true},
  };
  for (const Case& c : cases) {
    // A new check for each case, so that no format carries over to the next.
    kwMAPVAL_Validation check;
    const IString format(c.format);
    check.setFormat(&format);
    EXPECT_EQ(check.validate(IString(c.value)), c.accepted ? 0u : vkmsg::kNotOfTheFormat) << c.format << " " << c.value;
  }
}
