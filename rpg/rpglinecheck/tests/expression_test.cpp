// Extended factor 2 through ile_sc_check: the expression grammar of the
// free-form operations, its recovery and limits, and the built-in function
// calls met in it.
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

// An operation with its extended factor 2 spread over as many lines as
// needed: 45 columns (36-80) per line.
std::vector<std::string> statement(const std::string& opcode, const std::string& expression) {
  std::vector<std::string> lines;
  std::size_t at_char = 0;
  do {
    const std::string piece = expression.substr(at_char, 45);
    lines.push_back(lines.empty() ? at({{6, "C"}, {26, opcode}, {36, piece}}) : at({{6, "C"}, {36, piece}}));
    at_char += 45;
  } while (at_char < expression.size());
  return lines;
}

struct ExpressionCase {
  const char* opcode;
  std::string expression;
  briefs_t expected;
};

class Expressions : public LineCheck {
protected:
  void run_cases(const std::vector<ExpressionCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.opcode) + " " + c.expression);
      open(statement(c.opcode, c.expression));
      check(1);
      EXPECT_EQ(briefs(), c.expected);
    }
  }
};

TEST_F(Expressions, ValidExpressionsOfEachOperation) {
  run_cases({
      {"EVAL", "Total = (Qty * Price) ** 2 / 100 - Discount", {}},
      {"EVAL", "Name = 'O''Brien' + %TRIML(First) + %CHAR(Num)", {}},
      {"EVAL", "%SUBST(Name:1:3) = 'ABC'", {}},
      {"EVAL", "*IN(50) = *ON", {}},
      {"EVAL", "Orders(I).Lines(J).Qty = -1", {}},
      {"EVAL", "Due = Start + %DAYS(30)", {}},
      {"EVALR", "Right = %EDITC(Amount:'J')", {}},
      {"IF", "A >= B AND NOT (C < D OR E <> F)", {}},
      {"IF", "%FOUND(CUSTMAST) AND %STATUS = 1211", {}},
      {"DOW", "NOT %EOF", {}},
      {"WHEN", "Code = *BLANKS", {}},
      {"CALLP", "Send(*OMIT : Arr(*) : X'C1' : D'2024-01-31')", {}},
      {"CALLP", "Reset", {}},
      {"RETURN", "%ADDR(Buffer)", {}},
      {"FOR", "I = 10 DOWNTO 1", {}},
      {"FOR", "I = 1 BY 2 TO %ELEM(Arr)", {}},
      {"FOR", "J = 1 TO %ELEM(Orders(I).Lines)", {}},
      {"IF", "%SIZE(Orders(1).Lines(2).Qty) > 0", {}},
      {"ON-ERROR", "", {}},
      {"ON-ERROR", "*PROGRAM : 1211 : *ALL", {}},
      // Status codes with all five digits.
      {"ON-ERROR", "00102 : 01211 : 01331", {}},
      // Continued on the next line.
      {"EVAL", "Text = %TRIM(Months(MonthNum)) + ' has '     + %CHAR(Days(MonthNum)) + ' days'", {}},
  });
}

TEST_F(Expressions, GrammarFaults) {
  run_cases({
      {"EVAL", "X =", {"1739@1:80+1"}},
      {"EVAL", "X Y", {"1737@1:37+1"}},
      {"EVAL", "'A' = B", {"485@1:35+3"}},
      {"EVAL", "UDATE = 1", {"1736@1:35+5"}},
      {"IF", "", {"1735@1:80+1"}},
      {"IF", "A = B = C", {"1752@1:41+1"}},
      {"IF", "A = ", {"458@1:80+1"}},
      {"IF", "(A = B", {"143@1:80+1"}},
      // The end of the statement is met again with its place each time.
      {"EVAL", "X = %TRIM(A(B", {"143@1:80+1", "143@1:80+1"}},
      {"IF", "A = B)", {"456@1:40+1"}},
      // The end of the statement is still expected after a call naming
      // nothing: a literal stays at hand for it, a delimiter is dropped.
      {"CALLP", "'X'", {"1772@1:35+3", "1752@1:35+3"}},
      {"CALLP", "(Proc)", {"1772@1:35+1", "1752@1:36+4"}},
      {"FOR", "I = 1 TO 10 BY 2", {}},
      {"FOR", "I = 1 TO 10 X", {"1791@1:47+1"}},
      {"ON-ERROR", "123456", {"1698@1:35+6"}},
      {"ON-ERROR", "9999", {"1698@1:35+4"}},
      {"ON-ERROR", "00000 : 09999", {"1698@1:35+5", "1698@1:43+5"}},
      {"ON-ERROR", "1211.0", {"1698@1:35+6"}},
      {"ON-ERROR", "1211 1218", {"144@1:40+4"}},
      {"EVAL", "X = %SUBST(A:1:2:3)", {"149@1:52+1"}},
      {"EVAL", "X = %SUBST(A)", {"148@1:47+1"}},
      {"EVAL", "X = %DEC(A:5)", {"178@1:47+1"}},
      {"EVAL", "%STR(P) = 'x'", {"209@1:41+1"}},
  });
}

TEST_F(Expressions, NestingIsLimitedToOneHundredLevels) {
  const auto nested = [](int depth) {
    return "X = " + std::string(depth, '(') + "1" + std::string(depth, ')');
  };
  run_cases({{"EVAL", nested(99), {}}});
  open(statement("EVAL", nested(100)));
  check(1);
  ASSERT_EQ(result.message_count, 1);
  EXPECT_EQ(result.messages[0].number, 461);
}

TEST_F(Expressions, IndexListsAndCallsNestingTooDeepEndTheCheck) {
  // Index lists are no nesting of parentheses: 120 levels are read; the
  // parser's depth over them still ends somewhere.
  const auto indexes = [](int depth) {
    std::string text = "X = ";
    for (int i = 0; i < depth; ++i) text += "A(";
    return text + "1" + std::string(depth, ')');
  };
  run_cases({{"EVAL", indexes(120), {}}});
  open(statement("EVAL", indexes(501)));
  check(1);
  ASSERT_EQ(result.message_count, 1);
  EXPECT_EQ(result.messages[0].number, 461);
  // Calls nested in call arguments deeper than any program: not parsed, and
  // the statement is reported rather than read without end.
  std::string calls = "X = ";
  for (int i = 0; i < 150; ++i) calls += "%SIZE(";
  calls += "A" + std::string(150, ')');
  open(statement("EVAL", calls));
  EXPECT_LE(check(1), kCheckOverflow);
  EXPECT_GT(result.message_count, 0);
}

TEST_F(Expressions, TheTenthFaultEndsTheCheck) {
  // Thirteen status codes without ":" between them: twelve faults.
  std::string codes;
  for (int i = 0; i < 13; ++i) codes += "1211 ";
  open(statement("ON-ERROR", codes));
  check(1);
  EXPECT_EQ(result.message_count, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(result.messages[i].number, 144) << i;
  // The statement's continuation line was passed over.
  EXPECT_EQ(number(result.last_statement_line), 2);
}

TEST_F(Expressions, BuiltInFunctionCallsAreCheckedOnce) {
  run_cases({
      {"IF", "%EOF('X')", {"249@1:40+3"}},
      {"IF", "%EOF('X') OR %EOF('X')", {"249@1:40+3"}},
      {"EVAL", "N = %ELEM('abc')", {"167@1:45+5"}},
      {"EVAL", "N = %SIZE(X:*ALL)", {}},
      {"EVAL", "N = %SIZE(X:Y)", {"152@1:47+1"}},
      {"EVAL", "N = %SIZE('abc':*ALL)", {"153@1:51+4"}},
      {"IF", "%OPEN", {"142@1:80+1", "148@1:35+5"}},
  });
  // The texts of the values name the faulty argument.
  open(statement("IF", "%FOUND(12)"));
  check(1);
  ASSERT_EQ(result.message_count, 1);
  EXPECT_EQ(result.messages[0].number, 255);
  ASSERT_EQ(result.messages[0].value_count, 1u);
  EXPECT_STREQ(result.messages[0].values[0], "12");
}

}  // namespace
