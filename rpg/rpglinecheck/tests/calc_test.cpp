// Calculation statements through ile_sc_check: fixed columns, operation
// codes and extenders, operands, lengths, indicators, the statement flags
// of the operation and its own operand rules. Each case is one statement
// and the messages it gives as "number@line:start+length".
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

// The columns of a fixed-form calculation line.
struct calc_fields {
  const char* level = "";
  const char* indicator = "";  // columns 9-11
  // Columns 12-25. A text of exactly 14 characters, such as Ord(I).Keys(2), is followed by the
  // operation code without a blank.
  const char* factor1 = "";
  const char* opcode = "";
  const char* factor2 = "";    // from column 36 (an extended factor 2 may run to 80)
  // Columns 50-63. A missing result is marked over the full width of the field, 49+14.
  const char* result = "";
  const char* length = "";     // right-adjusted in 64-68
  const char* decimals = "";   // right-adjusted in 69-70
  const char* indicators = ""; // from column 71: high, low, equal two columns each
};

// Message starts count from 0, so an expected start is the column less one: an operation code at
// column 26 is reported at 25.
std::string calc_line(const calc_fields& f) {
  const std::string length = f.length;
  const std::string decimals = f.decimals;
  // The right-adjusted fields compute their column from the text's length: "5" goes to column 69 -
  // 1 = 68 and "+2" to 67. Blanks in the text count, so "12   " starts at 64 and becomes a length
  // that is not right-adjusted, which one case needs.
  return at({{6, "C"},
             {7, f.level},
             {9, f.indicator},
             {12, f.factor1},
             {26, f.opcode},
             {36, f.factor2},
             {50, f.result},
             {69 - static_cast<int>(length.size()), length},
             {71 - static_cast<int>(decimals.size()), decimals},
             {71, f.indicators}});
}

// A case that names no messages expects none, so leaving the second part out is the same as
// writing {}.
struct CalcCase {
  calc_fields line;
  briefs_t expected{};
};

class CalcCheck : public LineCheck {
protected:
  void run_cases(const CalcCase* first, const CalcCase* last) {
    for (const CalcCase* c = first; c != last; ++c) {
      const std::string text = calc_line(c->line);
      SCOPED_TRACE(text);
      open({text});
      check(1);
      // The messages are compared whole, so an extra message fails a case just as a missing one
      // does. EXPECT rather than ASSERT lets the cases after it run.
      EXPECT_EQ(briefs(), c->expected);
    }
  }
};

// Guards against false messages. SETOFF takes KA here while SETON refuses it further down, and
// CHAIN passes both with a low indicator and with the E extender, which together are a fault.
TEST_F(CalcCheck, ValidFixedFormStatementsGiveNoMessage) {
  // The texts also vary what must not matter or must be understood: lowercase codes and functions,
  // a conditioning N50 across columns 9-11, a signed length for *LIKE, and indicators in different
  // pairs of columns 71-76, as in "  99" for low and "    20" for equal.
  const CalcCase cases[] = {
      {{.factor1 = "Qty", .opcode = "MULT(H)", .factor2 = "Price", .result = "Amount", .length = "11", .decimals = "2"}},
      {{.factor1 = "Qty", .opcode = "add", .factor2 = "1", .result = "Qty"}, {}},
      {{.indicator = "N50", .opcode = "Z-ADD", .factor2 = "0", .result = "Count", .length = "5", .decimals = "0"}},
      {{.factor1 = "CustNo", .opcode = "CHAIN", .factor2 = "CUSTMAST", .indicators = "  99"}},
      {{.factor1 = "CustNo", .opcode = "CHAIN(E)", .factor2 = "CUSTMAST"}},
      {{.opcode = "SETOFF", .indicators = "KA"}},
      {{.level = "LR", .opcode = "SETON", .indicators = "LR"}},
      {{.factor1 = "*ENTRY", .opcode = "PLIST"}},
      {{.opcode = "PARM", .result = "Parm1", .length = "10"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Amount", .result = "Saved", .length = "+2"}},
      {{.factor1 = "Calc", .opcode = "BEGSR"}},
      {{.level = "SR", .opcode = "ENDSR"}},
      {{.factor1 = "'A':'B'", .opcode = "XLATE", .factor2 = "Text:2", .result = "Out"}},
      {{.opcode = "MOVEA", .factor2 = "Arr(3)", .result = "Field"}},
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "Arr", .indicators = "    20"}},
      {{.factor1 = "A", .opcode = "CASEQ", .factor2 = "B", .result = "Sub1"}},
      {{.opcode = "EVAL", .factor2 = "Total = Total + Line(Ix).Charge * 2"}},
      {{.opcode = "IF", .factor2 = "%EOF(CUSTMAST) OR NOT *IN50"}},
      {{.opcode = "CALLP", .factor2 = "Process(Name : *OMIT : %SIZE(Buf))"}},
      {{.opcode = "FOR", .factor2 = "I = 1 TO %ELEM(Arr) BY 2"}},
      {{.opcode = "ON-ERROR", .factor2 = "1211 : *FILE"}},
      {{.opcode = "RETURN"}},
      {{.opcode = "EVAL", .factor2 = "Text = %TRIM(%SUBST(Name:2:5)) + 'x'"}},
      // A call without arguments ends before the operator that follows it.
      {{.opcode = "IF", .factor2 = "NOT %FOUND OR X = 'D'"}},
      {{.opcode = "IF", .factor2 = "%eof and not %error"}},
      {{.opcode = "EVAL", .factor2 = "Total += Amount"}},
      {{.opcode = "EVAL", .factor2 = "Total **= 2"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// An unknown code is marked by the length written, FOO as 25+3, and a bad extender by its own
// letter: in ADD(X) the parenthesis is column 29, so the X in column 30 is reported at 29. When a
// letter clashes with an earlier one the later is marked: EVAL(HH) and EVAL(MR) both give 31+1,
// column 32.
TEST_F(CalcCheck, OperationCodeAndExtenderFaults) {
  // An unclosed parenthesis, and an extender on an operation that takes none, are marked from the
  // parenthesis to the end of the field: 28+7 is columns 29-35. Empty parentheses mark just
  // themselves, 28+2. The first case has a result but no operation code, and the message falls on
  // the blank columns 9-11.
  const CalcCase cases[] = {
      // Nothing in columns 9-35.
      {{.result = "X"}, {"1671@1:8+3"}},
      // One leading blank: not left-adjusted, and " AD" is no operation.
      {{.opcode = " ADD", .factor2 = "1", .result = "Total"}, {"95@1:25+4", "1505@1:25+4"}},
      {{.opcode = "FOO"}, {"1505@1:25+3"}},
      {{.opcode = "EVAL(HH)", .factor2 = "X = 1"}, {"1747@1:31+1"}},
      {{.opcode = "EVAL(MR)", .factor2 = "X = 1"}, {"1731@1:31+1"}},
      {{.opcode = "ADD(X)", .factor2 = "1", .result = "Total"}, {"1533@1:29+1"}},
      {{.opcode = "ADD(E)", .factor2 = "1", .result = "Total"}, {"1534@1:29+1"}},
      {{.opcode = "ADD(H", .factor2 = "1", .result = "Total"}, {"1749@1:28+7"}},
      {{.opcode = "ADD()", .factor2 = "1", .result = "Total"}, {"1746@1:28+2"}},
      {{.factor1 = "Here", .opcode = "TAG(E)"}, {"1751@1:28+7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The extenders of the operations whose rows once disagreed between the
// checkers: FEOD takes only E, FOR only M and R, SORTA none; FREE is no
// operation of this language.
TEST_F(CalcCheck, ExtendersOfFeodForSortaAndFree) {
  // Accepted and refused forms stand side by side, so widening or narrowing an operation's set
  // breaks a case. A letter that this operation does not take gives 1534 on the letter; an
  // operation without extenders gives 1751 from the parenthesis on, which for SORTA is columns
  // 31-35, or 30+5.
  const CalcCase cases[] = {
      {{.opcode = "FEOD(E)", .factor2 = "QPRINT"}, {}},
      {{.opcode = "FEOD(N)", .factor2 = "QPRINT"}, {"1534@1:30+1"}},
      {{.opcode = "FOR(M)", .factor2 = "I = 1 TO 10"}, {}},
      {{.opcode = "FOR(E)", .factor2 = "I = 1 TO 10"}, {"1534@1:29+1"}},
      {{.opcode = "SORTA", .factor2 = "Names"}, {}},
      {{.opcode = "SORTA(A)", .factor2 = "Names"}, {"1751@1:30+5"}},
      {{.opcode = "FREE", .factor2 = "PGM1"}, {"1505@1:25+4"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The conditioning field is judged in parts: column 9 blank or N, columns 10-11 the indicator. X50
// is therefore marked at column 9, a lone N at the same place with another number, and " ZZ" on
// its two characters. ZZ is no indicator, while 1P is one that may not stand here, so their
// numbers differ.
TEST_F(CalcCheck, LevelsAndIndicators) {
  // SETON must be left with an indicator: KA, MR and 00 are each refused on their two columns and
  // then count as absent, so 1538 for the whole of columns 71-76 follows. For CHAIN the pair
  // matters: the low columns are taken, as the valid cases show, but a 50 in the equal columns is
  // refused at 74+2.
  const CalcCase cases[] = {
      {{.level = "L1", .factor1 = "Calc", .opcode = "BEGSR"}, {"1607@1:6+2"}},
      {{.level = "AN", .opcode = "SETON", .indicators = "50"}, {"1573@1:8+3"}},
      {{.level = "X1", .opcode = "SETON", .indicators = "50"}, {"1492@1:6+2"}},
      {{.indicator = "X50", .opcode = "SETON", .indicators = "50"}, {"1497@1:8+1"}},
      {{.indicator = "N", .opcode = "SETON", .indicators = "50"}, {"1661@1:8+1"}},
      {{.indicator = " 1P", .opcode = "SETON", .indicators = "50"}, {"1662@1:9+2"}},
      {{.indicator = " ZZ", .opcode = "SETON", .indicators = "50"}, {"1498@1:9+2"}},
      {{.indicator = " 50", .factor1 = "Here", .opcode = "TAG"}, {"1547@1:9+2"}},
      {{.opcode = "SETON", .indicators = "KA"}, {"1532@1:70+2", "1538@1:70+6"}},
      {{.opcode = "SETON", .indicators = "MR"}, {"1670@1:70+2", "1538@1:70+6"}},
      {{.opcode = "SETON", .indicators = "00"}, {"1536@1:70+2", "1538@1:70+6"}},
      {{.opcode = "SETON"}, {"1538@1:70+6"}},
      {{.opcode = "SHTDN"}, {"1720@1:70+2"}},
      {{.factor1 = "CustNo", .opcode = "CHAIN", .factor2 = "CUSTMAST", .indicators = "    50"},
       {"1537@1:74+2"}},
      {{.factor1 = "CustNo", .opcode = "CHAIN(E)", .factor2 = "CUSTMAST", .indicators = "  50"}, {"1540@1:31+1"}},
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "Arr", .indicators = "2021"}, {"1577@1:70+2"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A missing operand marks its whole field, 35+14 for factor 2 or 49+14 for the result, while a
// wrong one marks its text or the faulty part of it: in B:-1 that is the part after the colon,
// 37+2.
TEST_F(CalcCheck, OperandFaults) {
  const CalcCase cases[] = {
      {{.opcode = "ADD", .result = "Total"}, {"1513@1:35+14"}},
      {{.opcode = "Z-ADD", .factor2 = "1"}, {"1518@1:49+14"}},
      {{.factor1 = "X", .opcode = "Z-ADD", .factor2 = "1", .result = "Total"}, {"1501@1:11+1"}},
      {{.opcode = "Z-ADD", .factor2 = "'A'", .result = "Total"}, {"1717@1:35+3"}},
      {{.opcode = "Z-ADD", .factor2 = "*ON", .result = "Total"}, {"1987@1:35+3"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "*ZEROS"}, {"1718@1:49+6"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "UDATE"}, {"1523@1:49+5"}},
      {{.opcode = "Z-ADD", .factor2 = "Arr(0)", .result = "Total"}, {"1714@1:39+1"}},
      {{.opcode = "Z-ADD", .factor2 = "Arr(I", .result = "Total"}, {"300@1:40+1"}},
      {{.opcode = "MOVE", .factor2 = "*IN(100)", .result = "Flag"}, {"1714@1:39+3"}},
      {{.opcode = "MOVE", .factor2 = "*IN(99)", .result = "Flag"}, {}},
      {{.opcode = "Z-ADD", .factor2 = "Arr(I)X", .result = "Total"}, {"119@1:41+8"}},
      {{.opcode = "SORTA", .factor2 = "Arr(2)"}, {"1516@1:39+1"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "%LEN"}, {"228@1:49+4"}},
      {{.opcode = "GOTO", .factor2 = "Ds.Label"}, {"452@1:35+8"}},
      {{.factor1 = "A", .opcode = "CAT", .factor2 = "B:-1", .result = "C"}, {"1638@1:37+2"}},
      {{.factor1 = "A", .opcode = "CAT", .factor2 = "B:", .result = "C"}, {"1729@1:36+1"}},
      {{.factor1 = "*NAME", .opcode = "DEFINE", .factor2 = "A", .result = "B"}, {"1709@1:11+5"}},
      {{.factor1 = "A", .opcode = "DEFINE", .factor2 = "A", .result = "B"}, {"1558@1:11+1"}},
      {{.opcode = "DEFINE", .factor2 = "A", .result = "B"}, {"1727@1:11+14"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Faults in the two number fields mark the field and not the digits: 63+5 for the length, 68+2 for
// the decimal positions. The exception is text after a sign, which is judged and marked alone.
TEST_F(CalcCheck, ResultLengthAndDecimalPositions) {
  // calc_line's adjusting decides the columns: "-3  " fills 65-68, so after the sign "3  " is left
  // at 66-68 and gives 65+3. A length of 31 is refused for its size and 1A for not being a number;
  // decimals of 7 exceed the length of 5, and decimals without a length are refused as well.
  const CalcCase cases[] = {
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "X", .length = "31", .decimals = "2"}, {"266@1:63+5"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "X", .length = "5", .decimals = "7"}, {"279@1:68+2"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "X", .decimals = "2"}, {"1531@1:68+2"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "X", .length = "1A"}, {"1526@1:63+5"}},
      {{.opcode = "Z-ADD", .factor2 = "1", .result = "X", .length = "12   ", .decimals = "0"}, {"96@1:63+5"}},
      {{.opcode = "MOVE", .factor2 = "A", .result = "X", .length = "70000"}, {"262@1:63+5"}},
      {{.opcode = "SETON", .length = "5", .indicators = "50"}, {"1528@1:63+5"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Old", .result = "New", .length = "3"}, {"1719@1:63+5"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Old", .result = "New", .length = "-"}, {"1719@1:63+5"}},
      // After the sign the rest is a number of its own, marked by itself.
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Old", .result = "New", .length = "+2X"}, {"1719@1:66+2"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Old", .result = "New", .length = "-3  "}, {"96@1:65+3"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Old", .result = "New", .decimals = "2"},
       {"1565@1:68+2"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// DEFINE: a *LIKE definition of a field like itself, whatever the case of
// its letters, and the data-area form whose names may be the same.
TEST_F(CalcCheck, DefineLikeItself) {
  // The message falls on the result with the length of that name, 49+5 for Total. Total2 shows
  // that a common beginning is not sameness, and +1 that a changed length does not excuse the
  // definition. The last case keeps two blank names from being taken as equal: it expects no 1604.
  const CalcCase cases[] = {
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Total", .result = "Total"}, {"1604@1:49+5"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Total", .result = "TOTAL"}, {"1604@1:49+5"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "X", .result = "X", .length = "+1"}, {"1604@1:49+1"}},
      {{.factor1 = "*LIKE", .opcode = "DEFINE", .factor2 = "Total", .result = "Total2"}, {}},
      {{.factor1 = "*DTAARA", .opcode = "DEFINE", .factor2 = "CTLAREA", .result = "CtlArea"}, {}},
      {{.factor1 = "*DTAARA", .opcode = "DEFINE", .result = "CtlArea"}, {}},
      // Nothing named: the operands are missing, not the same.
      {{.factor1 = "*LIKE", .opcode = "DEFINE"}, {"1513@1:35+14", "1518@1:49+14"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// For CAS without a comparison a lone factor is the fault, marked at the factor that is there. The
// next test adds that two factors without an indicator are refused too.
TEST_F(CalcCheck, StatementFlagsOfTheOperation) {
  // The last case drops the result from the second one: the missing operand is reported in
  // addition to the two flag messages, so one check does not stop the others. CABEQ has neither a
  // result nor an indicator, and the blank result field is what gets marked.
  const CalcCase cases[] = {
      {{.opcode = "CAS", .factor2 = "B", .result = "Sub1"}, {"1572@1:35+1"}},
      {{.factor1 = "A", .opcode = "CAS", .result = "Sub1", .indicators = "50"}, {"1571@1:11+1", "1707@1:70+6"}},
      {{.factor1 = "A", .opcode = "CABEQ", .factor2 = "B"}, {"1560@1:49+14"}},
      {{.factor1 = "A", .opcode = "CAS", .indicators = "50"}, {"1518@1:49+14", "1571@1:11+1", "1707@1:70+6"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// These rules look at values and at how operands fit together, so limits are tested from both
// sides: ALLOC takes 16776704 and not 16776705, OCCUR 32767 and not 32768. Leading zeros do not
// count, as 000000100 passes.
TEST_F(CalcCheck, OperationsOwnOperandRules) {
  // SUBST from position 2 of 'ABC' has two characters left, so a length of 2 passes and 3 is
  // refused. TESTB with the low indicator needs more than one bit: '34' and X'81' pass, while '3'
  // and X'08', one bit each, are marked at the indicator, 72+2. Eight bit digits make ten
  // characters with their quotes, so a ninth digit is refused even when it repeats an earlier one.
  const CalcCase cases[] = {
      // Durations.
      {{.opcode = "ADDDUR", .factor2 = "5", .result = "Due"}, {"1682@1:35+1"}},
      {{.opcode = "ADDDUR", .factor2 = "5.5:*D", .result = "Due"}, {"1681@1:35+3"}},
      {{.opcode = "ADDDUR", .factor2 = "Days:*D", .result = "Due"}, {}},
      {{.factor1 = "A", .opcode = "SUBDUR", .factor2 = "X:*D", .result = "Y:*D"}, {"1689@1:49+1"}},
      {{.opcode = "SUBDUR", .factor2 = "X", .result = "N:*D"}, {"1500@1:11+14"}},
      {{.opcode = "SUBDUR", .factor2 = "X", .result = "N"}, {"1682@1:35+1"}},
      {{.factor1 = "A", .opcode = "SUBDUR", .factor2 = "B", .result = "N:*LOCK"}, {"1683@1:49+1"}},
      {{.opcode = "EXTRCT", .factor2 = "Date", .result = "Year"}, {"1688@1:35+4"}},
      // Subroutine ends, bits, program names.
      {{.opcode = "ENDSR", .factor2 = "'*OFL  '"}, {}},
      {{.opcode = "ENDSR", .factor2 = "'*OFLX'"}, {"1578@1:35+7"}},
      {{.opcode = "TESTB", .factor2 = "'3'", .result = "Flag", .indicators = "  50"}, {"1579@1:72+2"}},
      {{.opcode = "TESTB", .factor2 = "'34'", .result = "Flag", .indicators = "  50"}, {}},
      {{.opcode = "TESTB", .factor2 = "X'81'", .result = "Flag", .indicators = "  50"}, {}},
      {{.opcode = "TESTB", .factor2 = "X'08'", .result = "Flag", .indicators = "  50"}, {"1579@1:72+2"}},
      {{.opcode = "BITON", .factor2 = "'8'", .result = "Flag"}, {"1512@1:35+3"}},
      {{.opcode = "BITON", .factor2 = "'0123456'", .result = "Flag"}, {}},
      // The text with its quotes may be ten characters long, no more.
      {{.opcode = "BITOFF", .factor2 = "'01234567'", .result = "Flag"}, {}},
      {{.opcode = "BITON", .factor2 = "'012345670'", .result = "Flag"}, {"1512@1:35+11"}},
      {{.opcode = "BITON", .factor2 = "'0123456701'", .result = "Flag"}, {"1512@1:35+12"}},
      {{.opcode = "TESTB", .factor2 = "'012345670'", .result = "Flag", .indicators = "  50"}, {"1512@1:35+11"}},
      {{.opcode = "BITON", .factor2 = "'019'", .result = "Flag"}, {"1512@1:35+5"}},
      {{.opcode = "CALL", .factor2 = "'MYLIB/'"}, {"462@1:35+8"}},
      {{.opcode = "CALL", .factor2 = "' PGM'"}, {"463@1:35+6"}},
      {{.opcode = "CALL", .factor2 = "'*LIBL/PGM'"}, {}},
      {{.opcode = "CALL", .factor2 = "'A*B'"}, {"464@1:35+5"}},
      {{.opcode = "CALL", .factor2 = "'ABCDEFGHIJK'"}, {"467@1:35+13"}},
      {{.opcode = "CALL", .factor2 = "Pgm", .result = "Pgm"}, {"1758@1:49+3"}},
      {{.opcode = "CALLB", .factor2 = "'LIB/  '"}, {"470@1:35+8"}},
      // %PADDR names its procedure as CALLB does.
      {{.opcode = "EVAL", .factor2 = "P = %PADDR('')"}, {"470@1:46+2"}},
      {{.opcode = "EVAL", .factor2 = "P = %PADDR('LIB/ ')"}, {"470@1:46+7"}},
      {{.opcode = "EVAL", .factor2 = "P = %PADDR(X'40')"}, {"470@1:46+5"}},
      {{.opcode = "EVAL", .factor2 = "P = %PADDR('LIB/PROC')"}, {}},
      {{.opcode = "EVAL", .factor2 = "P = %PADDR(Name)"}, {}},
      // Lengths and starts inside literals.
      {{.factor1 = "3", .opcode = "SUBST", .factor2 = "'ABC':2", .result = "Out"}, {"1636@1:11+1"}},
      {{.factor1 = "4", .opcode = "SUBST", .factor2 = "'ABC'", .result = "Out"}, {"1636@1:11+14"}},
      {{.factor1 = "2", .opcode = "SUBST", .factor2 = "'ABC':2", .result = "Out"}, {}},
      {{.factor1 = "'ABCD'", .opcode = "SCAN", .factor2 = "'ABC'"}, {"1640@1:11+6"}},
      {{.opcode = "ALLOC", .factor2 = "16776705", .result = "Ptr"}, {"1788@1:35+8"}},
      {{.opcode = "ALLOC", .factor2 = "16776704", .result = "Ptr"}, {}},
      {{.opcode = "ALLOC", .factor2 = "000000100", .result = "Ptr"}, {}},
      {{.factor1 = "32768", .opcode = "OCCUR", .factor2 = "Ds"}, {"1599@1:11+5"}},
      {{.factor1 = "32767", .opcode = "OCCUR", .factor2 = "Ds"}, {}},
      // Special words an operation takes.
      {{.factor1 = "*START", .opcode = "SETLL", .factor2 = "File", .indicators = "50"}, {"1537@1:70+2"}},
      {{.factor1 = "*LOCK", .opcode = "SETLL", .factor2 = "File"}, {"2005@1:11+5"}},
      {{.factor1 = "*ALL", .opcode = "CLEAR", .result = "Ds"}, {"1562@1:11+4"}},
      {{.factor1 = "*NOKEY", .opcode = "CLEAR", .factor2 = "*ALL", .result = "Ds"}, {}},
      {{.factor1 = "*PSSR", .opcode = "BEGSR"}, {}},
      {{.factor1 = "*ENTRY", .opcode = "BEGSR"}, {"1664@1:11+6"}},
      {{.factor1 = "A", .opcode = "PARM", .result = "*OMIT"}, {"1756@1:11+1"}},
      {{.opcode = "PARM", .result = "*IN50"}, {"1613@1:49+5"}},
      {{.opcode = "DSPLY"}, {"1586@1:11+14"}},
      // Arrays and tables.
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "TABA", .result = "ARR", .indicators = "    20"},
       {"1584@1:49+3"}},
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "Arr", .indicators = "    20"}, {}},
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "Arr(I)", .indicators = "    20"}, {}},
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "TABA", .result = "TABB", .indicators = "    20"}, {}},
      // A table takes no index: so written it is neither table nor array.
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "TABA(1)", .indicators = "    20"}, {"1583@1:35+4"}},
      {{.factor1 = "Key", .opcode = "LOOKUP", .factor2 = "'A'", .indicators = "    20"}, {"1717@1:35+3", "1583@1:35+3"}},
      {{.opcode = "MOVEA", .factor2 = "Arr", .result = "Arr"}, {"1574@1:35+3"}},
      // Values that cannot be.
      {{.factor1 = "A", .opcode = "DIV", .factor2 = "*ZEROS", .result = "C"}, {"1527@1:35+6"}},
      {{.factor1 = "A", .opcode = "DIV", .factor2 = "0", .result = "C"}, {"1527@1:35+1"}},
      {{.opcode = "SQRT", .factor2 = "-4", .result = "C"}, {"1708@1:35+2"}},
      {{.factor1 = "1.5", .opcode = "DO", .factor2 = "10"}, {"1589@1:11+11"}},
      {{.opcode = "ENDDO", .factor2 = "0"}, {"1673@1:35+1"}},
      {{.opcode = "MLLZO", .factor2 = "1.5", .result = "C"}, {"2306@1:35+3"}},
      {{.opcode = "MOVE", .factor2 = "'1'", .result = "*IN50", .indicators = "50"}, {"2002@1:70+2"}},
      {{.level = "L1", .opcode = "FORCE", .factor2 = "File"}, {"1508@1:25+5"}},
      {{.factor1 = "A", .opcode = "CAS", .factor2 = "B", .result = "Sub1"}, {"1538@1:70+6"}},
      {{.factor1 = "'A'", .opcode = "IFEQ", .factor2 = "D'2024-01-31'"}, {"1763@1:11+3"}},
      {{.factor1 = "'A'", .opcode = "XLATE", .factor2 = "Text", .result = "Out"}, {"1725@1:11+3"}},
      {{.opcode = "CHECK", .factor2 = "Base", .result = "Pos", .length = "5"}, {"1500@1:11+14", "1969@1:49+3"}},
      {{.factor1 = "'AB'", .opcode = "CHECK", .factor2 = "Base", .result = "Pos", .length = "5"}, {"1969@1:49+3"}},
      {{.factor1 = "*ISO", .opcode = "TEST", .result = "Field"}, {"1678@1:11+4", "1541@1:25+4"}},
      {{.factor1 = "*ISO", .opcode = "MOVE", .factor2 = "Date", .result = "Num", .length = "8", .decimals = "0"}, {}},
      {{.factor1 = "*ISO0", .opcode = "MOVE", .factor2 = "Date", .result = "Num", .length = "8", .decimals = "0"},
       {"2247@1:11+5"}},
      {{.factor1 = "*HMS", .opcode = "MOVEL", .factor2 = "Time", .result = "Num", .length = "6", .decimals = "0"}, {}},
      {{.factor1 = "*ISO", .opcode = "TEST(DE)", .result = "Field"}, {}},
      {{.opcode = "TEST(DT)", .result = "Field", .indicators = "  50"}, {"1534@1:29+4"}},
  };
  // Several cases differ from a neighbour by one detail, which is then the thing tested: TEST with
  // *ISO passes once DE is written, MOVE takes *ISO but not *ISO0 for the same eight-digit result,
  // and CHECK loses its first message when factor 1 is filled.
  run_cases(std::begin(cases), std::end(cases));
}

// A subfield of an array element, written with the element's index
// (Ord(I).Num, A(1).B(J).C), is one name operand in factor 1, factor 2 and
// the result; the index after the last name is the operand's own.
TEST_F(CalcCheck, QualifiedNamesWithIndexesAreOneOperand) {
  // An index inside the name must not end the operand. Ord(I).Keys(2) fills the 14 columns of
  // factor 1 and is followed directly by CHAIN, as Ord(10).L(2).C is by its result, so the operand
  // has to end at the field's edge and cannot wait for a blank.
  const CalcCase cases[] = {
      {{.factor1 = "Ord(I).Num", .opcode = "CHAIN", .factor2 = "CUSTMAST", .indicators = "  99"}},
      {{.factor1 = "ord(i).num", .opcode = "SETLL", .factor2 = "CUSTMAST"}},
      {{.factor1 = "Ord(I).Keys(2)", .opcode = "CHAIN", .factor2 = "CUSTMAST", .indicators = "  99"}},
      {{.opcode = "ADD", .factor2 = "Ord(I).Bal", .result = "Total"}},
      {{.factor1 = "Ord(I).Num", .opcode = "ADD", .factor2 = "1", .result = "Ord(I).Num"}},
      {{.opcode = "Z-ADD", .factor2 = "Total", .result = "Ord(J).Bal"}},
      {{.opcode = "Z-ADD", .factor2 = "A(1).B(J).C", .result = "Total"}},
      {{.opcode = "Z-ADD", .factor2 = "A.B(K)", .result = "Total"}},
      // A subfield of a subfield, qualified twice.
      {{.opcode = "Z-ADD", .factor2 = "A.B.C", .result = "Total"}},
      {{.opcode = "EVAL", .factor2 = "X = A.B.C + D(1).E.F"}},
      {{.opcode = "Z-ADD", .factor2 = "Ord(I).Empno", .result = "Total"}},
      // A whole array subfield of one element.
      {{.opcode = "XFOOT", .factor2 = "Ord(I).Keys", .result = "Total"}},
      {{.opcode = "MOVEA", .factor2 = "Ord(I).L(J).C", .result = "Codes"}},
      // All 14 columns, the result right after them.
      {{.opcode = "MOVEA", .factor2 = "Ord(10).L(2).C", .result = "Codes"}},
      // A start or length after the subfield.
      {{.factor1 = "2", .opcode = "SUBST", .factor2 = "Ord(I).Name:3", .result = "Txt"}},
      {{.factor1 = "'A'", .opcode = "SCAN", .factor2 = "Ord(I).Name:2", .result = "Pos"}},
      {{.factor1 = "Txt", .opcode = "CAT", .factor2 = "Ord(I).Name:1", .result = "Out"}},
      // Expressions: a subfield whose name begins with E is no exponent.
      {{.opcode = "EVAL", .factor2 = "X = Ord(I).Ename + Ord(2).E1*Ord(I).L(J).Q"}},
      {{.opcode = "IF", .factor2 = "%ELEM(Ord(1).Elines) > 0"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The position tells how far the name was accepted. Ord(I.Num still lacks its parenthesis at
// column 45, the one after its last character, hence 44+1. Ord(I).Num) is whole up to column 45,
// so the extra parenthesis and the rest of factor 2 are marked, 45+4.
TEST_F(CalcCheck, QualifiedNameWithIndexFaults) {
  // Each index is judged where it stands: the 0 in A(1).B(0).C is column 43, or 42+1. XFOOT takes
  // Ord(I).Keys but not Ord(I).Keys(2), where the last index picks one element and is marked
  // alone. Ord(I).Balance1 has 15 characters, so its final 1 lands in column 50 and is read as the
  // result.
  const CalcCase cases[] = {
      // Parentheses that do not close, or close once too often.
      {{.opcode = "Z-ADD", .factor2 = "Ord(I.Num", .result = "Total"}, {"300@1:44+1"}},
      {{.opcode = "Z-ADD", .factor2 = "Ord(I).Num)", .result = "Total"}, {"119@1:45+4"}},
      {{.factor1 = "Ord(I", .opcode = "CHAIN", .factor2 = "CUSTMAST"}, {"300@1:16+1"}},
      // The structure's index, and the subfield's own.
      {{.opcode = "Z-ADD", .factor2 = "Ord(0).Num", .result = "Total"}, {"1714@1:39+1"}},
      {{.opcode = "Z-ADD", .factor2 = "Ord(1.5).Num", .result = "Total"}, {"1714@1:39+3"}},
      {{.opcode = "Z-ADD", .factor2 = "Total", .result = "Ord('A').Num"}, {"1714@1:53+3"}},
      {{.opcode = "Z-ADD", .factor2 = "A(1).B(0).C", .result = "Total"}, {"1714@1:42+1"}},
      {{.opcode = "XFOOT", .factor2 = "Ord(I).Keys(2)", .result = "Total"}, {"1516@1:47+1"}},
      // A period that no name follows, or that does not follow the ")".
      {{.opcode = "Z-ADD", .factor2 = "Ord(I).", .result = "Total"}, {"119@1:41+8"}},
      {{.opcode = "Z-ADD", .factor2 = "Ord(I).5", .result = "Total"}, {"119@1:41+8"}},
      {{.opcode = "Z-ADD", .factor2 = "A.B..C", .result = "Total"}, {"453@1:38+1"}},
      {{.opcode = "Z-ADD", .factor2 = "Ord(I) .Num", .result = "Total"}, {"119@1:42+7"}},
      {{.opcode = "MOVE", .factor2 = "*IN(50).X", .result = "Flag"}, {"119@1:42+7"}},
      // A name too long for its field runs into the result.
      {{.opcode = "ADD", .factor2 = "Ord(I).Balance1"}, {"1718@1:49+1"}},
      // Still a qualified name where a file name is due.
      {{.factor1 = "Key", .opcode = "CHAIN", .factor2 = "Ord(I).Num"}, {"452@1:35+10"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace
