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

// The same rules reached through the entry: a named constant's value and
// the parameters of definition keywords are scanned with calls parsed.
TEST_F(BuiltinCalls, CallsInDefinitionKeywordsThroughTheEntry) {
  struct Case {
    std::string line;
    linechecktest::briefs_t expected;
  };
  const auto constant = [](const std::string& value) { return at({{6, "D"}, {7, "Value"}, {24, "C"}, {44, value}}); };
  const auto field = [](const std::string& keywords) {
    return at({{6, "D"}, {7, "Value"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, keywords}});
  };
  const Case cases[] = {
      {constant("%SUBST('abcde':6)"), {"217@1:58+1"}},
      {constant("%SUBST('abcde':2:5)"), {"219@1:60+1"}},
      {constant("CONST(%DEC(Amount:5))"), {"178@1:61+1"}},
      {constant("%CHAR(Amount)"), {"146@1:43+13"}},
      {constant("%TRIM(*DATE)"), {"226@1:49+5"}},
      {constant("%SIZE(Orders:*ALL)"), {}},
      {field("INZ(%XLATE('a':'b':*IN01))"), {"146@1:47+21"}},
      {field("INZ(%SUBST('abcde':2:5))"), {"219@1:64+1"}},
      {field("INZ(%SUBST('abcde':2:3))"), {}},
      {field("DIM(%ELEM(Orders(1).Lines))"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    open({c.line});
    check(1);
    EXPECT_EQ(briefs(), c.expected);
  }
}

// An edit word is measured by its parts: one without a digit place is
// refused, and all of them together must stay below 116 characters (a
// named constant's literal continued over four lines here).
TEST_F(BuiltinCalls, EditWordsAreMeasuredByTheirParts) {
  open({at({{6, "D"}, {7, "Mask"}, {24, "C"}, {44, "%EDITW(Amount:'ABC')"}})});
  check(1);
  EXPECT_EQ(briefs(), (linechecktest::briefs_t{"1832@1:57+5"}));
  for (const int last_blanks : {21, 22}) {
    SCOPED_TRACE(last_blanks);
    open({at({{6, "D"}, {7, "Mask"}, {24, "C"}, {44, "%EDITW(Amount:'"}, {80, "-"}}), at({{6, "D"}, {80, "-"}}),
          at({{6, "D"}, {80, "-"}}), at({{6, "D"}, {44, std::string(last_blanks, ' ') + "0')"}})});
    check(1);
    numbers_t numbers;
    for (int i = 0; i < result.message_count && i < result.capacity; ++i) numbers.push_back(result.messages[i].number);
    EXPECT_EQ(numbers, last_blanks == 21 ? numbers_t{} : numbers_t{1841});
  }
}

}  // namespace
