// %EDITC of a numeric literal is folded into its edited text, so the checks
// around the call see the value; under DECEDIT(*JOBRUN) the text is known
// only at run time, and a named constant that needs it is refused.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace builtinedit_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

lines program(const std::string& control, const std::string& statement) {
  lines l;
  if (!control.empty()) l.push_back(cols({{6, "H"}, {7, control}}));
  l.push_back(cols({{6, "D"}, {7, "S"}, {24, "S"}, {38, "10"}, {40, "A"}}));
  l.push_back(cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "2"}}));
  l.push_back(cols({{7, "/FREE"}}));
  l.push_back(cols({{8, statement}}));
  l.push_back(cols({{8, "*inlr = *on;"}}));
  l.push_back(cols({{7, "/END-FREE"}}));
  return l;
}

// The folded text decides whether a start position computed from it fits S
// (10 characters): "1,234,567.89" has its "." at 10 and its "9" at 12.
TEST(EditcFolds, EditedTextReachesTheChecksAroundTheCall) {
  struct Case {
    std::string control;
    std::string statement;
    std::string id;  // empty: valid
  };
  const Case cases[] = {
      {"", "S = %subst(S : %scan('.' : %editc(1234567.89 : '1')));", ""},
      {"", "S = %subst(S : %scan('9' : %editc(1234567.89 : '1')));", "RNF0364"},
      // Code 3 has no thousands separators: "1234567.89" has its "9" at 10.
      {"", "S = %subst(S : %scan('9' : %editc(1234567.89 : '3')));", ""},
      // A negative value's CR: "1,234,567CR" puts "C" at 10, "R" at 11; none when positive.
      {"", "S = %subst(S : %scan('C' : %editc(-1234567 : 'A')));", ""},
      {"", "S = %subst(S : %scan('R' : %editc(-1234567 : 'A')));", "RNF0364"},
      {"", "S = %subst(S : %scan('C' : %editc(1234567 : 'A')));", "RNF0362"},
      // A blank-zero code gives only blanks: "." is not found.
      {"", "S = %subst(S : %scan('.' : %editc(0.00 : 'B')));", "RNF0362"},
      {"", "S = %subst(S : %scan('.' : %editc(0.00 : 'A')));", ""},
      // With DECEDIT(*JOBRUN) codes 1-Q are not folded; X still is.
      {"DECEDIT(*JOBRUN)", "S = %subst(S : %scan('9' : %editc(1234567.89 : '1')));", ""},
      {"DECEDIT(*JOBRUN)", "S = %subst(S : %scan('1' : %editc(123456789012 : 'X') : 2));", "RNF0364"},
      // Code Y: the DATEDIT separators and the suppressed leading zero.
      // "12/31/99": "/" at 3 and 6.
      {"", "S = %subst(S : %scan('/' : %editc(123199 : 'Y')) + 7);", ""},
      {"", "S = %subst(S : %scan('/' : %editc(123199 : 'Y') : 4) + 5);", "RNF0364"},
      {"DATEDIT(*DMY.)", "S = %subst(S : %scan('.' : %editc(123199 : 'Y')) + 8);", "RNF0364"},
      {"", "S = %subst(S : %scan('.' : %editc(123199 : 'Y')) + 8);", ""},
      // " 1/01/99": the leading zero is a blank.
      {"", "S = %subst(S : %scan(' ' : %editc(010199 : 'Y')) + 10);", "RNF0364"},
      // "12/31/1999" is ten characters.
      {"", "S = %subst(S : %len(%editc(12311999 : 'Y')) + 1);", "RNF0364"},
      {"", "S = %subst(S : %len(%editc(12311999 : 'Y')));", ""},
      // %EDITFLT folds the literal's whole value: "+1.250000000000000E+001"
      // has a "5" at 5, "-2.500000000000000E-001" one at 4 and "E-" at 19.
      {"", "S = %subst(S : %scan('5' : %editflt(12.5)));", ""},
      {"", "S = %subst(S : %scan('5' : %editflt(-0.25)));", ""},
      {"", "S = %subst(S : %scan('E-' : %editflt(-0.25)) - 10);", ""},
      {"", "S = %subst(S : %scan('E-' : %editflt(12.5)));", "RNF0362"},
      {"", "S = %subst(S : %scan('7' : %editflt(7)));", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control + " " + c.statement);
    const auto run = verify_lines(program(c.control, c.statement));
    if (c.id.empty()) {
      EXPECT_EQ(run.brief(), briefs{}) << run.events;
    } else {
      ASSERT_EQ(run.messages.size(), 1u) << run.events;
      EXPECT_EQ(run.messages[0].id, c.id);
    }
  }
}

// The edit codes' placing of separators, signs, zero suppression, currency
// The codes 5-9 are described on the host; a local run has none to ask, so
// the call is reported (host not reached, then the code) and stops.
TEST(EditcFolds, UserDefinedCodesNeedTheHost) {
  struct Case {
    std::string statement;
    briefs expected;
  };
  const Case cases[] = {
      {"S = %editc(Amount : '5');", {"RNF0400@4:1", "RNF8005@4:1"}},
      {"S = %editc(Amount : '9');", {"RNF0400@4:1", "RNF8005@4:1"}},
      {"S = %editc(Amount : '4');", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run = verify_lines(program("", c.statement));
    EXPECT_EQ(run.brief(), c.expected) << run.events;
    if (!c.expected.empty()) {
      ASSERT_EQ(run.messages.size(), 2u);
      EXPECT_NE(run.messages[1].text.find("Edit code " + c.statement.substr(21, 1)), std::string::npos)
          << run.messages[1].text;
    }
  }
  int error = 0;
  EXPECT_EQ(rpgcheck::edited_length(7, 2, rpgcheck::edit_code_index('5'), false, &error), 7u);
  EXPECT_EQ(error, 1);
}

// %EDITW validates its edit word: no digit position or more than 30; then
// and asterisk fill.
TEST(EditcFolds, EditCodesPlaceSeparatorsSignsAndFill) {
  struct Case {
    const char* digits;
    bool negative;
    int decimals;
    char code;
    char third;
    const char* text;
  };
  const Case cases[] = {
      {"0123456", false, 2, '1', ' ', " 1,234.56"},
      {"0123456", true, 2, 'J', ' ', " 1,234.56-"},
      {"0123456", false, 2, 'J', ' ', " 1,234.56 "},
      {"0123456", true, 2, 'N', ' ', " -1,234.56"},
      {"0000456", true, 2, 'N', ' ', "     -4.56"},
      {"0000456", false, 2, 'L', ' ', "    4.56 "},
      {"0000000", false, 2, '1', ' ', "      .00"},
      {"0000000", false, 2, '2', ' ', "         "},
      {"0000000", false, 0, '3', ' ', "      0"},
      {"0001234", false, 0, '1', '$', "    $1,234"},
      {"0001234", false, 0, '1', '*', "****1,234"},
      {"0001234", true, 0, 'A', ' ', "    1,234CR"},
      {"0001234", true, 0, 'X', ' ', "000123M"},
      {"0001234", true, 0, 'Z', ' ', "   1234"},
      {"0001234", true, 0, 'Y', ' ', "  0/12/34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + " " + c.code);
    std::string zoned = c.digits;
    if (c.negative) zoned.back() = static_cast<char>(0x70 | (zoned.back() & 0x0F));
    rpgcheck::edit_options options;
    options.fill = c.third;
    const rpgcheck::numeric_descriptor value{static_cast<std::uint32_t>(zoned.size()),
                                             static_cast<std::uint8_t>(c.decimals), 'Z'};
    std::string text;
    EXPECT_EQ(rpgcheck::format_with_edit_code(reinterpret_cast<const std::uint8_t*>(zoned.data()), value, 1, text,
                                              c.code, options),
              0u);
    EXPECT_EQ(text, c.text);
  }
}

// A named constant cannot hold an edit whose separators DECEDIT(*JOBRUN)
// leaves to run time; X, Y and Z and fields are not affected.
TEST(EditcFolds, NamedConstantsUnderJobRunDecimalEdit) {
  struct Case {
    std::string control;
    std::string value;
    bool refused;
  };
  const Case cases[] = {
      {"DECEDIT(*JOBRUN)", "%EDITC(12.5 : '1')", true},
      {"DECEDIT(*JOBRUN)", "%EDITC(-12.5 : 'J' : *CURSYM)", true},
      {"DECEDIT(*JOBRUN)", "%EDITFLT(1)", true},
      {"DECEDIT(*JOBRUN)", "%EDITC(12.5 : 'X')", false},
      {"DECEDIT(*JOBRUN)", "%EDITC(123456 : 'Y')", false},
      {"", "%EDITC(12.5 : '1')", false},
      {"DECEDIT('0,')", "%EDITFLT(1)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control + " " + c.value);
    lines l;
    if (!c.control.empty()) l.push_back(cols({{6, "H"}, {7, c.control}}));
    l.push_back(cols({{6, "D"}, {7, "Shown"}, {24, "C"}, {44, c.value}}));
    l.push_back(cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}));
    const auto run = verify_lines(l);
    const briefs expected = c.refused ? briefs{"RNF0379@" + std::to_string(l.size() - 1) + ":44"} : briefs{};
    EXPECT_EQ(run.brief(), expected) << run.events;
  }
}

}  // namespace

namespace {

// %NULLIND names a field of a described file whose description allows the
// null value, and only when the program handles null values (ALWNULL(*USRCTL)).
// A name that is no field is a syntax error of the expression whatever the
// option: the name stays to be read, and what the call expects after its
// argument is missed there.
TEST(NullIndicators, OnlyNullCapableDescribedFields) {
  const lines description{
      "     A          R CUSTREC",
      "     A            CUSTNO         7P 0",
      "     A            CUSTNAME      30A",
      "     A            CUSTPHONE     15A         ALWNULL",
      "     A            LASTORDER       L         ALWNULL",
      "     A                                      TEXT('Last order date')",
  };
  struct Case {
    std::string control;
    std::string statement;
    std::vector<std::string> ids;  // none: valid
    std::string argument;  // where the message stands
  };
  const Case cases[] = {
      {"ALWNULL(*USRCTL)", "if not %nullind(CUSTPHONE) and %nullind(LASTORDER);", {}, ""},
      {"ALWNULL(*USRCTL)", "if %nullind(CUSTNAME);", {"RNF0342"}, "CUSTNAME"},
      {"ALWNULL(*USRCTL)", "if %nullind(Flag);", {"RNF0342"}, "Flag"},
      {"ALWNULL(*INPUTONLY)", "if %nullind(CUSTPHONE);", {"RNF7420"}, "CUSTPHONE"},
      {"", "if %nullind(CUSTPHONE);", {"RNF7420"}, "CUSTPHONE"},
      {"", "if %nullind(MaxNo);", {"RNF0342", "RNF0312", "RNF5377"}, "MaxNo"},
      {"ALWNULL(*USRCTL)", "if %nullind(CUSTREC);", {"RNF0342", "RNF0312", "RNF5377"}, "CUSTREC"},
      // An array names no single indicator without the index of its element.
      {"ALWNULL(*USRCTL)", "if %nullind(Arr);", {"RNF0342", "RNF0638"}, "Arr"},
      {"ALWNULL(*USRCTL)", "if %nullind(Arr(2));", {"RNF0342"}, "Arr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control + " " + c.statement);
    lines source;
    if (!c.control.empty()) source.push_back(cols({{6, "H"}, {7, c.control}}));
    source.push_back(cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}));
    source.push_back(cols({{6, "D"}, {7, "Flag"}, {24, "S"}, {40, "N"}}));
    source.push_back(cols({{6, "D"}, {7, "MaxNo"}, {24, "C"}, {44, "5"}}));
    source.push_back(cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {40, "N"}, {44, "DIM(3)"}}));
    source.push_back(cols({{7, "/FREE"}}));
    source.push_back(cols({{8, "read CUSTREC;"}}));
    const int line = static_cast<int>(source.size()) + 1;
    source.push_back(cols({{8, c.statement}}));
    source.push_back(cols({{10, "Flag = *on;"}}));
    source.push_back(cols({{8, "endif;"}}));
    source.push_back(cols({{8, "*inlr = *on;"}}));
    source.push_back(cols({{7, "/END-FREE"}}));
    const auto run = verify_lines(source, {{"CUSTMAST.pf", description}});
    briefs expected;
    for (const std::string& id : c.ids)
      expected.push_back(id + "@" + std::to_string(line) + ":" +
                         std::to_string(8 + static_cast<int>(c.statement.find(c.argument))));
    EXPECT_EQ(run.brief(), expected) << run.events;
  }
}

}  // namespace

namespace {

// The format a %DATE or %TIME value is read with must suit the value. A
// number takes the "0" forms (*ISO0) and formats without a written
// separator; UDATE (6 digits) and *DATE (8) are in the DATEDIT format.
TEST(DateTimeValueFormats, FormatsSuitTheValue) {
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
  };
  const Case cases[] = {
      {"D1 = %date(Num8 : *ISO0) + %days(1);", ""},
      {"D1 = %date(Num8 : *ISO);", ""},
      {"D1 = %date(Num8);", ""},
      {"D1 = %date(Chr : *ISO-);", ""},
      {"D1 = %date(UDATE : *YMD);", ""},
      {"D1 = %date(*DATE : *JIS);", ""},
      {"T1 = %time(Num6 : *HMS0);", ""},
      {"T1 = %time(ChrT : *HMS0);", ""},
      {"D1 = %date(Num8 : *ISO-);", "RNF7514"},
      {"T1 = %time(Num6 : *HMS:);", "RNF7514"},
      {"T1 = %time(Num6 : *USA);", "RNF7505"},
      {"T1 = %time(ChrT : *USA0);", "RNF7540"},
      {"D1 = %date(UDATE : *MDY);", "RNF5293"},
      {"D1 = %date(*DATE : *EUR);", "RNF5293"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const lines source{cols({{6, "H"}, {7, "DATEDIT(*YMD)"}}),
                       cols({{6, "D"}, {7, "Num8"}, {24, "S"}, {39, "8"}, {40, "S"}, {42, "0"}}),
                       cols({{6, "D"}, {7, "Num6"}, {24, "S"}, {39, "6"}, {40, "S"}, {42, "0"}}),
                       cols({{6, "D"}, {7, "Chr"}, {24, "S"}, {38, "10"}, {40, "A"}}),
                       cols({{6, "D"}, {7, "ChrT"}, {24, "S"}, {39, "6"}, {40, "A"}}),
                       cols({{6, "D"}, {7, "D1"}, {24, "S"}, {40, "D"}}),
                       cols({{6, "D"}, {7, "T1"}, {24, "S"}, {40, "T"}}),
                       cols({{7, "/FREE"}}),
                       cols({{8, c.statement}}),
                       cols({{8, "*inlr = *on;"}}),
                       cols({{7, "/END-FREE"}})};
    const auto run = verify_lines(source);
    if (c.id.empty()) {
      EXPECT_EQ(run.brief(), briefs{}) << run.events;
    } else {
      // At the format argument.
      const std::string expected = c.id + "@9:" + std::to_string(8 + static_cast<int>(c.statement.find(" *") + 1));
      EXPECT_EQ(run.brief(), briefs{expected}) << run.events;
    }
  }
}

}  // namespace

namespace {

// %EDITW of a literal is folded too: its digits fill the edit word's digit
// positions from the right (S has 10 characters).
TEST(EditwFolds, EditedTextReachesTheChecksAroundTheCall) {
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
  };
  const Case cases[] = {
      // "    1234.50" (the separator left of the digits is suppressed): "." at 9, "0" at 11.
      {"S = %subst(S : %scan('.' : %editw(123450 : '   ,   0.  ')));", ""},
      {"S = %subst(S : %scan('5' : %editw(123450 : '   ,   0.  ') : 9));", ""},
      {"S = %subst(S : %scan('0' : %editw(123450 : '   ,   0.  ') : 9));", "RNF0364"},
      // The status CR only for a negative value: "    12CR" and "    12  ".
      {"S = %subst(S : %scan('R' : %editw(-12 : '     0CR')));", ""},
      {"S = %subst(S : %scan('R' : %editw(12 : '     0CR')));", "RNF0362"},
      // Asterisk fill: "****12" puts "*" at 1.
      {"S = %subst(S : %scan('*' : %editw(12 : '  *   ')));", ""},
      {"S = %subst(S : %scan('*' : %editw(123456 : '  *   ')));", "RNF0362"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run = verify_lines(program("", c.statement));
    if (c.id.empty()) {
      EXPECT_EQ(run.brief(), briefs{}) << run.events;
    } else {
      ASSERT_EQ(run.messages.size(), 1u) << run.events;
      EXPECT_EQ(run.messages[0].id, c.id);
    }
  }
}

}  // namespace

namespace {

// A built-in call a named constant refuses leaves later calls of the same
// built-in in calculations to their own checks.
TEST(EditcFolds, RefusedConstantCallLeavesLaterCallsChecked) {
  struct Case {
    std::string value;      // the named constant's refused call
    std::string statement;  // a later faulty call of the same built-in
    std::string id;         // the later call's message
  };
  const Case cases[] = {
      {"%EDITC(12 : 'j')", "S = %editc(Amount : 'j');", "RNF0378"},
      {"%EDITW(12345 : '  ,  ')", "S = %editw(Amount : '  ,  ');", "RNF8004"},
      {"%CHAR(5)", "Amount = %char(S);", "RNF7416"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + " " + c.statement);
    const lines alone = program("", c.statement);
    lines l = alone;
    l.insert(l.begin() + 2, cols({{6, "D"}, {7, "Shown"}, {24, "C"}, {44, c.value}}));
    const auto before = verify_lines(alone);
    const auto run = verify_lines(l);
    ASSERT_FALSE(before.brief().empty()) << before.events;
    EXPECT_EQ(before.brief().back().substr(0, 7), c.id) << before.events;
    // The constant's own message comes first, the later call's follows it unchanged.
    ASSERT_EQ(run.brief().size(), before.brief().size() + 1) << run.events;
    EXPECT_EQ(run.brief().back().substr(0, 7), c.id) << run.events;
  }
}

}  // namespace

}  // namespace builtinedit_test
