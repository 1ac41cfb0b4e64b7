// Built-in function calls parsed by the scanner where a statement asks for
// them (keyword values of definitions): the argument list and the rules of
// each function. The calculation side meets the same calls through
// expressions (expression_test.cpp).
#include "rpg/rpglinecheck/builtins.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::LineCheck;

using numbers_t = std::vector<int>;

class BuiltinCalls : public LineCheck {
protected:
  // Scans `call` written in the keyword area of a definition line (or of
  // a calculation's extended factor 2 with `calc`) with calls parsed; the
  // message numbers given.
  numbers_t scan_call(const std::string& call, bool calc = false) {
    open({calc ? at({{6, "C"}, {26, "EVAL"}, {36, call}}) : at({{6, "D"}, {7, "Value"}, {24, "C"}, {44, call}})});
    begin_statement(1);
    const int start = calc ? 36 : 44;
    rlc::start_scan(rlc::state.line_image + start - 1, start, 81 - start, rlc::kScanContinued);
    rlc::scan_switches sw;
    sw.builtin_calls = true;
    sw.qualified = true;
    rlc::scan_result r{};
    EXPECT_EQ(rlc::next_scan_result(sw, r), 0);
    EXPECT_EQ(r.cls, rlc::kScanToken);
    if (r.token) {
      EXPECT_EQ(r.token->kind, rlc::kTokenBuiltin);
      EXPECT_NE(rlc::call_of(r.token), nullptr);
    }
    numbers_t out;
    for (int i = 0; i < result.message_count && i < result.capacity; ++i) out.push_back(result.messages[i].number);
    return out;
  }
};

TEST_F(BuiltinCalls, ArgumentRulesOfEachFunction) {
  struct Case {
    const char* call;
    numbers_t expected;
    bool calc = false;  // written in a calculation
  };
  const Case cases[] = {
      {"%SUBST('abcde':2:3)", {}},
      {"%SUBST('abcde':6)", {217}},
      {"%SUBST('abcde':2:5)", {219}},
      {"%SUBST(Name:70000)", {213}},
      {"%SUBST(Name:1:2.5)", {215}},
      {"%DEC(Amount:9:2)", {}},
      {"%DEC(Amount:5)", {178}},
      {"%DEC(Amount:31:2)", {163}},
      {"%EDITC(Amount:'J')", {}},
      {"%EDITC(12:'Y')", {2010}},
      {"%EDITC(Amount:' ')", {1825}},
      {"%EDITC(Amount:'J':'*')", {194}},
      {"%XLATE('a':'b':*IN01)", {146}},
      {"%XLATE('a':'b':5)", {382}},
      {"%XLATE('a':'b':*IN01)", {}, true},
      {"%SCAN('ab':'abc':4)", {202}},
      {"%TRIM(*DATE)", {226}},
      {"%SIZE(Arr:*ALL)", {}},
      {"%ELEM(Orders(1).Lines)", {}},
      {"%LEN(*ON)", {170}},
      {"%DIV(7:0)", {338}},
      {"%REPLACE('x':'abc':5)", {243}},
      {"%SUBDT(Due:*DAYS)", {}, true},
      {"%SUBDT(Due:*ISO)", {141}},
      // Functions of calculations only.
      {"%CHAR(Amount)", {146}},
      {"%SCAN('a':Text)", {}},
      // The argument list itself.
      {"%SUBST(Name)", {148}},
      {"%ABS(A B)", {143}},
      {"%SCAN(A B)", {144}},
      {"%TRIM", {142, 148}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(scan_call(c.call, c.calc), c.expected);
  }
  // In a calculation the functions of calculations are accepted.
  EXPECT_EQ(scan_call("%CHAR(Amount)", true), numbers_t{});
}

TEST_F(BuiltinCalls, SubstringBeyondTheLiteralNamesStartAndLength) {
  scan_call("%SUBST('abcde':6)");
  ASSERT_EQ(result.message_count, 1);
  const check_message& m = result.messages[0];
  EXPECT_EQ(m.start, 58);  // the start argument, column 59
  ASSERT_EQ(m.value_count, 2u);
  EXPECT_STREQ(m.values[0], "6");
  EXPECT_STREQ(m.values[1], "5");
}

}  // namespace
