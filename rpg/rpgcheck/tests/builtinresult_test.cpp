// Built-in calls in calculation expressions: each refused argument gives its
// message at the argument, and the call's result takes part in the checks of
// the operators around it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace builtinresult_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// The definitions every case shares; the statements start on line 13.
lines program(const std::string& statement) {
  return {cols({{6, "D"}, {7, "S"}, {24, "S"}, {38, "10"}, {40, "A"}}),
          cols({{6, "D"}, {7, "V"}, {24, "S"}, {38, "20"}, {40, "A"}, {44, "VARYING"}}),
          cols({{6, "D"}, {7, "N"}, {24, "S"}, {38, "10"}, {40, "I"}, {42, "0"}}),
          cols({{6, "D"}, {7, "P"}, {24, "S"}, {39, "7"}, {40, "P"}, {42, "2"}}),
          cols({{6, "D"}, {7, "Q"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "0"}}),
          cols({{6, "D"}, {7, "Amt"}, {24, "S"}, {39, "7"}, {40, "P"}, {42, "2"}, {44, "DIM(12)"}}),
          cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}}),
          cols({{6, "D"}, {7, "Day"}, {24, "S"}, {40, "D"}}),
          cols({{6, "D"}, {7, "Tm"}, {24, "S"}, {40, "T"}}),
          cols({{6, "D"}, {7, "Flt"}, {24, "S"}, {39, "8"}, {40, "F"}}),
          cols({{6, "D"}, {7, "Ind"}, {24, "S"}, {40, "N"}}),
          cols({{7, "/FREE"}}),
          cols({{8, statement}}),
          cols({{8, "*inlr = *on;"}}),
          cols({{7, "/END-FREE"}})};
}

constexpr int kStatementLine = 13;

// Cases of one line each, run through the source a builder makes of it.
struct line_case {
  std::string line;
  briefs expected;
};
template <class Build>
void run_line_cases(const line_case* first, const line_case* last, Build build) {
  for (const line_case* c = first; c != last; ++c) {
    SCOPED_TRACE(c->line);
    EXPECT_EQ(verify_lines(build(c->line)).brief(), c->expected);
  }
}

// "ID@13:column" of the text `at` (its first occurrence from `from`) in the statement.
std::string at(const std::string& statement, const std::string& id, const std::string& text, std::size_t from = 0) {
  const std::size_t offset = statement.find(text, from);
  return id + "@" + std::to_string(kStatementLine) + ":" + std::to_string(8 + static_cast<int>(offset));
}

TEST(BuiltinResults, ValidCallsAreQuiet) {
  const char* statements[] = {
      "S = %subst(S : 2 : 3) + %trim(V) + %triml(S) + %trimr(V);",
      "S = %subst(S : N) + %subst(S : 10 : 1) + %subst(S : 1);",
      "N = %scan('a' : S) + %scan('b' : V : 3) + %checkr(' ' : S);",
      "N = %check('0123456789' : S : 2);",
      "N = %div(N : 3) + %rem(Q : 7) + %int(P) + %uns(P * 2) + %len(%trim(S));",
      "P = %xfoot(Amt) + %dec(N : 9 : 2) + %dech(P * 3 : 7 : 2) + %abs(P);",
      "Flt = %float(N) + %float(P);",
      "Ptr = %alloc(16776704);",
      "Ptr = %realloc(Ptr : N);",
      "V = %str(Ptr : 20) + %char(P) + %char(Day);",
      "V = %xlate('ab' : 'AB' : S);",
      "V = %replace('x' : S : 2 : 1) + %editc(P : 'J');",
      "V = %editw(Q : '0  -   -   ');",
      "N = %subdt(Day : *YEARS) + %diff(Day : %date() : *DAYS);",
      "N = %diff(Tm : %time() : *HOURS);",
      "Ind = %sqrt(Flt) > 2 and %subst(S : 1 : 1) = 'A';",
      "Ind = %trim(S) = '' or %len(V) > 5 or %scan(',' : V) > 0;",
  };
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(verify_lines(program(statement)).brief(), briefs{});
  }
}

TEST(BuiltinResults, RefusedArgumentsAreReportedAtTheArgument) {
  struct Case {
    std::string statement;
    std::string id;
    std::string argument;  // the text the message points at
    std::size_t from;      // where to look for it
  };
  const Case cases[] = {
      {"S = %subst(N : 1 : 2);", "RNF0361", "N ", 0},
      {"S = %subst(S : 0 : 2);", "RNF0362", "0", 0},
      {"S = %subst(S : 11);", "RNF0364", "11", 0},
      {"S = %subst(S : 2 : 10);", "RNF0365", "10", 0},
      {"S = %subst(S : 2 : P);", "RNF0363", "P", 0},
      {"N = %scan(N : S);", "RNF0345", "N ", 4},
      {"N = %scan('a' : S : 0);", "RNF0354", "0", 0},
      {"N = %scan('a' : S : 11);", "RNF0354", "11", 0},
      {"S = %trim(N);", "RNF0371", "N)", 0},
      {"N = %div(P : 2);", "RNF0551", "P", 0},
      {"N = %div(N : 0);", "RNF0552", "0", 0},
      {"N = %rem(N : P);", "RNF0554", "P", 0},
      {"N = %xfoot(N);", "RNF0555", "N)", 0},
      {"P = %xfoot(S);", "RNF0555", "S", 0},
      {"P = %dec(P : 5);", "RNF0338", "5", 0},
      {"P = %dec(P : 31 : 2);", "RNF0328", "31", 0},
      {"P = %dec(P : 5 : 6);", "RNF0329", "6", 0},
      {"P = %dec(S : 5 : 2);", "RNF0327", "S", 0},
      {"P = %dec(Flt);", "RNF0332", "Flt", 0},
      {"N = %int(S);", "RNF0325", "S)", 0},
      {"N = %uns(Day);", "RNF0326", "Day", 0},
      {"P = %abs(S);", "RNF0336", "S", 0},
      {"Ptr = %alloc(16776705);", "RNF0583", "16776705", 0},
      {"Ptr = %alloc(0);", "RNF0583", "0", 0},
      {"Ptr = %realloc(N : 10);", "RNF0584", "N", 0},
      {"V = %str(Ptr : 0);", "RNF0344", "0", 0},
      {"V = %str(Ptr : 70000);", "RNF0344", "70000", 0},
      {"V = %str(S);", "RNF0343", "S", 0},
      {"N = %check(N : S);", "RNF0567", "N ", 4},
      {"N = %check('0' : S : 11);", "RNF0569", "11", 0},
      {"P = %sqrt(-4);", "RNF0574", "-4", 0},
      {"N = %subdt(N : *DAYS);", "RNF0309", "N ", 4},
      {"N = %subdt(Day : *HOURS);", "RNF0310", "*HOURS", 0},
      {"N = %diff(Day : Tm : *DAYS);", "RNF0581", "Tm", 0},
      {"N = %diff(Day : Day : *HOURS);", "RNF0593", "*HOURS", 0},
      {"N = %diff(Tm : Tm : *DAYS);", "RNF0594", "*DAYS", 0},
      {"V = %char(Ptr);", "RNF0386", "Ptr", 0},
      {"N = %len(*BLANKS);", "RNF0333", "*BLANKS", 0},
      {"V = %replace('XY' : S : 3 : 9);", "RNF0384", "9", 0},
      // With start and length known the result has its length: 2 + 2 + 6.
      {"V = %subst(%replace('XY' : S : 3) : 11);", "RNF0364", "11", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(verify_lines(program(c.statement)).brief(), briefs{at(c.statement, c.id, c.argument, c.from)});
  }
}

// The part of an assignment's target is picked by single values: an array
// as its start or length is refused; in a value it is not.
TEST(BuiltinResults, ASubstringTargetTakesNoArrayStartOrLength) {
  const auto source = [](const std::string& statement) {
    return lines{cols({{6, "D"}, {7, "Fld"}, {24, "S"}, {38, "10"}, {40, "A"}}),
                 cols({{6, "D"}, {7, "Idx"}, {24, "S"}, {39, "3"}, {40, "P"}, {42, "0"}, {44, "DIM(3)"}}),
                 cols({{6, "D"}, {7, "Out"}, {24, "S"}, {39, "2"}, {40, "A"}, {44, "DIM(3)"}}),
                 cols({{6, "C"}, {26, "EVAL"}, {36, statement}}),
                 cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})};
  };
  const std::string cases[][2] = {
      {"%SUBST(Fld : Idx : 2) = 'AB'", "RNF0638@4:49"},
      {"%SUBST(Fld : 1 : Idx) = 'AB'", "RNF0638@4:53"},
      {"%SUBST(Fld : 1 : 2) = 'AB'", ""},
      {"Out = %SUBST(Fld : Idx : 2)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(verify_lines(source(c[0])).brief(), c[1].empty() ? briefs{} : briefs{c[1]});
  }
}

// %CHAR's result length shows where %SUBST of it starts beyond its end: a
// float of 4 bytes gives 14 characters, of 8 bytes 23; a fixed graphic value
// a fixed result of 2 x length + 2.
TEST(BuiltinResults, CharResultsHaveTheLengthOfTheirArgumentKind) {
  const auto source = [](const std::string& statement) {
    return lines{cols({{6, "D"}, {7, "F4"}, {24, "S"}, {39, "4"}, {40, "F"}}),
                 cols({{6, "D"}, {7, "F8"}, {24, "S"}, {39, "8"}, {40, "F"}}),
                 cols({{6, "D"}, {7, "G"}, {24, "S"}, {39, "5"}, {40, "G"}}),
                 cols({{6, "D"}, {7, "V"}, {24, "S"}, {38, "40"}, {40, "A"}, {44, "VARYING"}}),
                 cols({{7, "/FREE"}}),
                 cols({{8, statement}}),
                 cols({{8, "*inlr = *on;"}}),
                 cols({{7, "/END-FREE"}})};
  };
  const auto past_end = [](const std::string& statement, const std::string& start) {
    return "RNF0364@6:" + std::to_string(8 + static_cast<int>(statement.rfind(start)));
  };
  const std::string fits[] = {"V = %subst(%char(F4) : 14);", "V = %subst(%char(F8) : 23);",
                              "V = %subst(%char(G) : 12);"};
  for (const std::string& statement : fits) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(verify_lines(source(statement)).brief(), briefs{});
  }
  const std::string beyond[][2] = {{"V = %subst(%char(F4) : 15);", "15"},
                                   {"V = %subst(%char(F8) : 24);", "24"},
                                   {"V = %subst(%char(G) : 13);", "13"}};
  for (const auto& c : beyond) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(verify_lines(source(c[0])).brief(), briefs{past_end(c[0], c[1])});
  }
}

// The result's attributes reach the operator around the call: a character
// result does not go into a numeric field, a number not into a character one.
TEST(BuiltinResults, ResultsMeetTheirOperators) {
  const auto numeric_into_character = verify_lines(program("S = %scan('a' : S);"));
  ASSERT_EQ(numeric_into_character.messages.size(), 1u);
  const auto character_into_numeric = verify_lines(program("N = %trim(S);"));
  ASSERT_EQ(character_into_numeric.messages.size(), 1u);
  EXPECT_EQ(numeric_into_character.messages[0].id, character_into_numeric.messages[0].id);
  // A refused argument still gives a result of the built-in's kind: only the
  // argument is reported.
  EXPECT_EQ(verify_lines(program("N = %int(S) + 1;")).brief(), briefs{at("N = %int(S) + 1;", "RNF0325", "S)")});
}

TEST(BuiltinResults, ShiftCharactersOfLiteralTexts) {
  struct Case {
    std::string text;
    int rules;
    int expected;
  };
  const Case cases[] = {
      {"\x0e\x41\x42\x0f", 1, 0}, {"AB", 1, 1},          {"\x0e\x41\x42", 1, 1},
      {"A\x0e\x41\x42\x0f", 0, 2}, {"A\x0e\x41\x42\x0f", 2, 0}, {"A\x0e\x41\x42", 2, 3},
      {"A\x0f", 2, 3},            {"\x1e\x41\x42\x1f", 1, 0}, {"\x0e\x0f\x0f", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rpgcheck::check_shift_characters(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size(),
                                               c.rules),
              c.expected);
  }
}

}  // namespace

// Calls in definition keywords read their name arguments whole: %ELEM and
// %SIZE give their values to the keyword (here DIM, which takes 1 to 32,767),
// and the second argument of %SIZE may only be *ALL of a dimensioned item.
namespace keywords {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

lines program(const std::string& keyword) {
  return {cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "DIM(5)"}}),
          cols({{6, "D"}, {7, "Sc"}, {24, "S"}, {38, "10"}, {40, "A"}}),
          cols({{6, "D"}, {7, "Huge"}, {24, "S"}, {35, "40000"}, {40, "A"}}),
          cols({{6, "D"}, {7, "Mods"}, {24, "DS"}, {44, "OCCURS(7)"}}),
          cols({{6, "D"}, {7, "Sub"}, {38, "10"}, {40, "A"}}),
          cols({{6, "D"}, {7, "Copy"}, {24, "S"}, {39, "1"}, {40, "A"}, {44, keyword}}),
          rpgtest::kCalcLine};
}

TEST(BuiltinKeywordValues, ElemAndSizeGiveTheirValues) {
  const line_case cases[] = {
      {"DIM(%ELEM(Arr))", {}},
      {"DIM(%ELEM(Mods))", {}},
      {"DIM(%SIZE(Arr))", {}},
      {"DIM(%SIZE(Arr:*ALL))", {}},
      {"DIM(%SIZE(Mods:*ALL))", {}},
      // 40,000 bytes do not make a dimension: the value reached DIM.
      {"DIM(%SIZE(Huge))", {"RNF3452@6:48"}},
      {"DIM(%SIZE(Sc:*ALL))", {"RNF0323@6:57"}},
      {"DIM(%SIZE(Arr:Sc))", {"RNF0322@6:58"}},
  };
  run_line_cases(std::begin(cases), std::end(cases), program);
}

// A call may name an item defined further down: its value reaches the
// keyword once the item is defined (Copy gets 7 elements, so index 8 is out).
TEST(BuiltinKeywordValues, ItemsDefinedLaterGiveTheirValuesToo) {
  const lines source = {cols({{6, "D"}, {7, "Copy"}, {24, "S"}, {39, "1"}, {40, "A"}, {44, "DIM(%ELEM(Arr))"}}),
                        cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "DIM(7)"}}),
                        cols({{7, "/FREE"}}),
                        cols({{8, "Copy(7) = 'x';"}}),
                        cols({{8, "Copy(8) = 'x';"}}),
                        cols({{8, "*inlr = *on;"}}),
                        cols({{7, "/END-FREE"}})};
  EXPECT_EQ(verify_lines(source).brief(), briefs{"RNF0530@5:13"});
}

// A named constant takes the value of a call: %LEN of a field or literal
// (a figurative constant has no length of its own) and %CHAR of graphic,
// UCS-2, date, time and timestamp values only.
TEST(BuiltinKeywordValues, ConstantCallsTakeTheirArgumentKinds) {
  const auto constant = [](const std::string& keyword) {
    return lines{cols({{6, "D"}, {7, "Sc"}, {24, "S"}, {38, "10"}, {40, "A"}}),
                 cols({{6, "D"}, {7, "Day"}, {24, "S"}, {40, "D"}, {44, "INZ(D'2024-01-31')"}}),
                 cols({{6, "D"}, {7, "K"}, {24, "C"}, {44, keyword}}), rpgtest::kCalcLine};
  };
  const line_case cases[] = {
      {"%LEN(Sc)", {}},
      {"%LEN('ABC')", {}},
      {"%LEN(*BLANKS)", {"RNF0333@3:49"}},
      // A call on a field varies when the program runs: no constant.
      {"%CHAR(Sc)", {"RNF0386@3:50", "RNF0314@3:44"}},
      {"%CHAR('ABC')", {"RNF0386@3:50"}},
      {"%CHAR(D'2024-01-31')", {}},
  };
  run_line_cases(std::begin(cases), std::end(cases), constant);
}

// %ADDR in an initial value names a field, an index only an array's
// element within its first dimension, by a literal or a whole-number field;
// a name defined further down is checked once it is defined.
TEST(BuiltinKeywordValues, AddressedElementsAreInTheArray) {
  const auto pointer = [](const std::string& keyword) {
    return lines{cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {39, "5"}, {40, "A"}, {44, "DIM(10)"}}),
                 cols({{6, "D"}, {7, "Sc"}, {24, "S"}, {39, "5"}, {40, "A"}}),
                 cols({{6, "D"}, {7, "I"}, {24, "S"}, {39, "3"}, {40, "P"}, {42, "0"}}),
                 cols({{6, "D"}, {7, "J"}, {24, "S"}, {39, "3"}, {40, "P"}, {42, "1"}}),
                 cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}, {44, keyword}}),
                 cols({{6, "D"}, {7, "Later"}, {24, "S"}, {39, "5"}, {40, "A"}}), rpgtest::kCalcLine};
  };
  const auto at = [](const std::string& keyword, const std::string& id, const std::string& text) {
    return id + "@5:" + std::to_string(44 + static_cast<int>(keyword.rfind(text)));
  };
  const std::string cases[][3] = {
      {"INZ(%ADDR(Arr))", "", ""},
      {"INZ(%ADDR(Arr(10)))", "", ""},
      {"INZ(%ADDR(Arr(I)))", "", ""},
      {"INZ(%ADDR(Sc(1)))", "RNF0528", "1"},
      {"INZ(%ADDR(Later(3)))", "RNF0528", "3"},
      {"INZ(%ADDR(Arr(11)))", "RNF0530", "11"},
      {"INZ(%ADDR(Arr(J)))", "RNF0530", "J"},
      {"INZ(%ADDR('A'))", "RNF0341", "'A'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    const briefs expected = c[1].empty() ? briefs{} : briefs{at(c[0], c[1], c[2])};
    EXPECT_EQ(verify_lines(pointer(c[0])).brief(), expected);
  }
}

}  // namespace keywords

// %EDITC, %EDITW and %EDITFLT in expressions: the number, the edit code and
// the third argument each have their rules.
TEST(BuiltinResults, EditCodesAndEditWords) {
  struct Case {
    std::string statement;
    std::string id;        // empty: valid
    std::string argument;
  };
  const Case cases[] = {
      {"V = %editc(P : 'J') + %editc(Q : '1' : *ASTFILL);", "", ""},
      {"V = %editc(P : 'A' : *CURSYM) + %editc(P : 'N' : '$');", "", ""},
      {"V = %editc(Q : 'Y') + %editc(P : 'X') + %editw(Q : '0  -   -   ');", "", ""},
      {"V = %editflt(Flt) + %editflt(P);", "", ""},
      {"V = %editc(P : 'j');", "RNF0378", "'j'"},
      {"V = %editc(P : ' ');", "RNF0378", "' '"},
      {"V = %editc(P : 'JK');", "RNF0355", "'JK'"},
      {"V = %editc(P : S);", "RNF0355", "S)"},
      {"V = %editc(P : 'X' : '$');", "RNF6068", "'$'"},
      {"V = %editc(P : '1' : '*');", "RNF0377", "'*'"},
      {"V = %editc(P : '1' : *HIVAL);", "RNF0349", "*HIVAL"},
      {"V = %editc(12 : 'Y');", "RNF7058", "'Y'"},
      {"V = %editc(1234567890 : 'Y');", "RNF7058", "'Y'"},
      // An expression's value has the digits of its intermediate result: a
      // product of P with itself 14, a sum of integers the INTPREC digits.
      {"V = %editc(P * P : 'Y');", "RNF7058", "'Y'"},
      {"V = %editc(N + N : 'Y');", "RNF7058", "'Y'"},
      {"V = %editc(P + 1 : 'Y') + %editc(Q * 1 : 'J');", "", ""},
      {"V = %editc(S : 'J');", "RNF7059", "S "},
      {"V = %editc(Flt : 'J');", "RNF7615", "Flt"},
      {"V = %editw(Flt : '0   -   ');", "RNF7616", "Flt"},
      {"V = %editw(Q : S);", "RNF6029", "S)"},
      {"V = %editflt(S);", "RNF0337", "S)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const briefs expected = c.id.empty() ? briefs{} : briefs{at(c.statement, c.id, c.argument)};
    EXPECT_EQ(verify_lines(program(c.statement)).brief(), expected);
  }
}

// An edit word needs a digit position (a blank or the zero-suppression
// character) for every digit of the value: P has 7 digits, Q 9.
TEST(BuiltinResults, EditWordDigitPositions) {
  struct Case {
    std::string statement;
    briefs expected;
  };
  const std::string short_word = "V = %editw(P : '   0.  ');";
  const Case cases[] = {
      {"V = %editw(P : '    0.  ');", {}},
      {"V = %editw(P : ' ,   0.  CR');", {}},
      {short_word, {at(short_word, "RNF8004", "'")}},
      {"V = %editw(P * 10 : '    0.  ');", {at("V = %editw(P * 10 : '    0.  ');", "RNF8004", "'")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(verify_lines(program(c.statement)).brief(), c.expected);
  }
  const auto run = verify_lines(program(short_word));
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].text.find("6 digit positions"), std::string::npos) << run.messages[0].text;
  EXPECT_NE(run.messages[0].text.find("7 digits"), std::string::npos) << run.messages[0].text;
}

// The look-ups search arrays (the ordered forms only sequenced ones) and
// tables; start and count stay inside the array.
TEST(BuiltinResults, LookupsSearchArraysAndTables) {
  auto lookup_program = [](const std::string& statement) {
    return lines{cols({{6, "D"}, {7, "Codes"}, {24, "S"}, {39, "3"}, {40, "A"}, {44, "DIM(10) ASCEND"}}),
                 cols({{6, "D"}, {7, "Names"}, {24, "S"}, {39, "3"}, {40, "A"}, {44, "DIM(10)"}}),
                 cols({{6, "D"}, {7, "N"}, {24, "S"}, {38, "10"}, {40, "I"}, {42, "0"}}),
                 cols({{6, "D"}, {7, "Ind"}, {24, "S"}, {40, "N"}}),
                 cols({{7, "/FREE"}}),
                 cols({{8, statement}}),
                 cols({{8, "*inlr = *on;"}}),
                 cols({{7, "/END-FREE"}})};
  };
  auto here = [](const std::string& statement, const std::string& id, const std::string& text) {
    return id + "@6:" + std::to_string(8 + static_cast<int>(statement.find(text)));
  };
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
    std::string argument;
  };
  const Case cases[] = {
      {"N = %lookup('A' : Names) + %lookupge('B' : Codes : 2 : 3);", "", ""},
      {"N = %lookuplt(*BLANK : Codes : N) + %lookup('C' : Names : 1 : 10);", "", ""},
      {"N = %lookupgt('B' : Names);", "RNF0592", "Names"},
      {"N = %lookup('A' : N);", "RNF0571", "N)"},
      {"N = %lookup(1 : Names);", "RNF0571", "Names"},
      {"N = %lookup('A' : Codes : 11);", "RNF0572", "11"},
      {"N = %lookup('A' : Codes : 0);", "RNF0572", "0"},
      {"N = %lookup('A' : Codes : 5 : 7);", "RNF0586", "7"},
      {"Ind = %tlookup('A' : Names);", "RNF0597", "Names"},
      // An array search argument looks up each of its elements: an array.
      {"N = %lookup(Names : Codes);", "RNF5343", "N "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const briefs expected = c.id.empty() ? briefs{} : briefs{here(c.statement, c.id, c.argument)};
    EXPECT_EQ(verify_lines(lookup_program(c.statement)).brief(), expected);
  }
}

// %XLATE, %CHECK and the look-ups need graphic and UCS-2 values of one
// CCSID (65,535 too is another one).
TEST(BuiltinResults, TranslationsAndSearchesNeedOneCcsid) {
  const auto source = [](const std::string& statement) {
    return lines{cols({{6, "H"}, {7, "CCSID(*GRAPH : 835)"}}),
                 cols({{6, "D"}, {7, "G1"}, {24, "S"}, {39, "5"}, {40, "G"}, {44, "CCSID(835)"}}),
                 cols({{6, "D"}, {7, "G2"}, {24, "S"}, {39, "5"}, {40, "G"}, {44, "CCSID(65535)"}}),
                 cols({{6, "D"}, {7, "GA"}, {24, "S"}, {39, "5"}, {40, "G"}, {44, "CCSID(65535) DIM(3)"}}),
                 cols({{6, "D"}, {7, "N"}, {24, "S"}, {39, "5"}, {40, "P"}, {42, "0"}}),
                 cols({{6, "C"}, {26, "EVAL"}, {36, statement}}), cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})};
  };
  const line_case cases[] = {
      {"G1 = %XLATE(G1 : G1 : G1)", {}},
      {"G1 = %XLATE(G1 : G1 : G2)", {"RNF0577@6:58"}},
      {"N = %LOOKUP(G1 : GA)", {"RNF0571@6:53"}},
      {"N = %CHECK(G1 : G2)", {"RNF0568@6:52"}},
  };
  run_line_cases(std::begin(cases), std::end(cases), source);
}

// Calls over constants are folded into literals, so the checks around them
// see the values: a start position computed by a call is range-checked like
// a written one. %REM takes the divisor's sign (-7 rem 2 is 1, 7 rem -2 is -1).
TEST(BuiltinResults, ConstantCallsAreFolded) {
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
  };
  const Case cases[] = {
      {"S = %subst('abcdef' : 3 : 2) + %trim('  ab  ') + %triml(' x');", ""},
      {"S = %subst(S : %len('abcdefghij')) + %subst(S : %abs(-3));", ""},
      {"S = %subst(S : %scan('c' : 'abcabc' : 4)) + %subst(S : %rem(7 : 2));", ""},
      {"S = %subst(S : %len('abcdefghijk'));", "RNF0364"},
      {"S = %subst(S : %scan('c' : 'abcabcabcabc' : 10));", "RNF0364"},
      {"S = %subst(S : %scan('x' : 'abc'));", "RNF0362"},
      {"S = %subst(S : %rem(-7 : 2));", ""},
      {"S = %subst(S : %rem(7 : -2));", "RNF0362"},
      {"S = %subst(S : %rem(-8 : 3) + 10);", "RNF0364"},
      {"S = %subst(S : %div(-6 : 2));", "RNF0362"},
      {"S = %subst(S : 1 : %len(%replace('XY' : 'abcdefghi' : 3 : 0)));", "RNF0365"},
      // The float text of %EDITFLT has 23 characters.
      {"S = %subst(S : %len(%editflt(1)));", "RNF0364"},
      {"S = %subst(%editflt(12.5) : 2 : 3);", ""},
      // Hexadecimal and UCS-2 literals fold by bytes and by characters of
      // four digits, blanks being X'40' and U'0020'.
      {"S = %subst(S : %scan(U'0042' : %triml(U'002000410042')));", ""},
      {"S = %subst(S : %scan(U'0043' : U'00410042'));", "RNF0362"},
      {"S = %subst(S : %len(%trim(X'4040C1C2C3C4C5C6C7C8C9C140')));", ""},
      {"S = %subst(S : %len(%trimr(X'C1C2C3C4C5C6C7C8C9C1C240')));", "RNF0364"},
      {"S = %subst(S : %len(%subst(X'C1C2C3C4C5C6C7C8C9C1C2C3' : 2)));", "RNF0364"},
      {"S = %subst(S : %len(%subst(X'C1C2C3C4C5C6C7C8C9C1C2C3' : 3)));", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run = verify_lines(program(c.statement));
    if (c.id.empty()) {
      EXPECT_EQ(run.brief(), briefs{});
    } else {
      ASSERT_EQ(run.messages.size(), 1u) << run.events;
      EXPECT_EQ(run.messages[0].id, c.id);
      EXPECT_EQ(run.messages[0].line, kStatementLine);
    }
  }
}

// The format argument of %DATE, %TIME, %TIMESTAMP and %CHAR must suit the
// value's class.
TEST(BuiltinResults, DateTimeFormatArguments) {
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
    std::string argument;
  };
  const Case cases[] = {
      {"Day = %date(S : *MDY) + %days(1);", "", ""},
      {"Day = %date(Q : *YMD);", "", ""},
      {"Tm = %time(S : *HMS);", "", ""},
      {"V = %char(Day : *USA) + %char(Tm : *HMS) + %char(%timestamp(V : *ISO0));", "", ""},
      {"Day = %date(S : *HMS);", "RNF0606", "*HMS"},
      {"Tm = %time(S : *MDY);", "RNF0610", "*MDY"},
      {"V = %char(%timestamp(S : *USA));", "RNF0539", "*USA"},
      {"Day = %date(%timestamp() : *ISO);", "RNF0601", "*ISO"},
      {"V = %char(P : *ISO);", "RNF0621", "P "},
      {"V = %char(Day : *HMS);", "RNF0599", "*HMS"},
      {"V = %char(Tm : *USA0);", "RNF0599", "*USA0"},
      // A separator written after the format word must suit the format.
      {"Day = %date(S : *MDY/);", "", ""},
      {"Day = %date(S : *ISO-);", "", ""},
      {"Day = %date(S : *ISO/);", "RNF5290", "*ISO/"},
      // The value must be long enough for its format (a number counts no separators).
      {"Day = %date(20240315) + %days(%subdt(%date('240315' : *YMD0) : *DAYS));", "", ""},
      {"Day = %date('24-03-15' : *ISO);", "RNF7510", "'24"},
      {"Day = %date(240315);", "RNF7510", "240315"},
      {"Tm = %time('10.30' : *ISO);", "RNF7511", "'10"},
      {"V = %char(%timestamp(S : *ISO0));", "RNF7519", "S "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const briefs expected = c.id.empty() ? briefs{} : briefs{at(c.statement, c.id, c.argument)};
    EXPECT_EQ(verify_lines(program(c.statement)).brief(), expected);
  }
}

// %GRAPH and %UCS2: the graphic CCSID setting, bracketed double-byte
// literals, shift characters and the CCSID argument.
TEST(BuiltinResults, GraphicAndUcs2Conversions) {
  auto with_control = [](const std::string& control, const std::string& statement) {
    lines out = program(statement);
    if (!control.empty()) out.insert(out.begin(), cols({{6, "H"}, {7, control}}));
    return out;
  };
  auto at_line = [](const std::string& statement, const std::string& id, const std::string& text, int line) {
    return id + "@" + std::to_string(line) + ":" + std::to_string(8 + static_cast<int>(statement.find(text)));
  };
  struct Case {
    std::string control;
    std::string statement;
    briefs expected;  // ids with the text they point at
  };
  const std::string graph_ignored = "V = %char(%graph(S));";
  const std::string unbalanced = "V = %char(%ucs2(X'81820E4142'));";
  const std::string bad_ccsid = "V = %char(%ucs2(S : 0));";
  const std::string not_bracketed = "V = %char(%graph('ab'));";
  const std::string ucs2_ccsid = "V = %char(%ucs2(S)) + %char(%ucs2(S : 1200));";
  const std::string ucs2_ccsid_field = "V = %char(%ucs2(S : N));";
  const Case cases[] = {
      // A literal is converted now, and the conversion is noted.
      {"", "V = %char(%ucs2(S)) + %char(%ucs2('ab'));", {"RNF3370@13:1"}},
      {"", ucs2_ccsid, {at_line(ucs2_ccsid, "RNF0591", "1200", 13)}},
      {"", ucs2_ccsid_field, {at_line(ucs2_ccsid_field, "RNF0591", "N)", 13)}},
      {"CCSID(*GRAPH : 300)", "V = %char(%graph(S));", {}},
      {"", graph_ignored, {at_line(graph_ignored, "RNF0565", "S)", 13)}},
      {"CCSID(*GRAPH : 300)", not_bracketed, {at_line(not_bracketed, "RNF0587", "'ab'", 14)}},
      {"", unbalanced, {at_line(unbalanced, "RNF0589", "X'", 13)}},
      {"", bad_ccsid, {at_line(bad_ccsid, "RNF0559", "0)", 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(verify_lines(with_control(c.control, c.statement)).brief(), c.expected);
  }
}

// The checks of %DIV, %REM, %XFOOT, %UNS and %UCS2 stop at the first refused
// argument, and each message names the argument it refuses.
TEST(BuiltinResults, DivideAndConversionChecksStopAtTheFirstRefusal) {
  struct Case {
    std::string statement;
    std::string id;
    std::string argument;  // the text the message points at and names
  };
  const Case cases[] = {
      {"N = %div(P : 0);", "RNF0551", "P"},
      {"N = %rem(P : Flt);", "RNF0553", "P"},
      {"N = %xfoot(Q);", "RNF0555", "Q"},
      {"N = %uns(Day);", "RNF0326", "Day"},
      {"V = %char(%ucs2(N : 1200));", "RNF0558", "N"},
      {"V = %char(%ucs2(S : 1200));", "RNF0591", "1200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run = verify_lines(program(c.statement));
    EXPECT_EQ(run.brief(), briefs{at(c.statement, c.id, c.argument)});
    ASSERT_EQ(run.messages.size(), 1u);
    std::string name = c.argument;  // names are given in capitals
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(run.messages[0].text.find(name), std::string::npos) << run.messages[0].text;
  }
}

// Durations add to dates and times; they are no numbers of their own.
TEST(BuiltinResults, DurationsGoWithDatesAndTimes) {
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
    std::string argument;
  };
  const Case cases[] = {
      {"Day = Day + %days(N) - %months(1) + %years(Q);", "", ""},
      {"Tm = Tm + %hours(2) - %minutes(N) + %seconds(30);", "", ""},
      {"Day = Day + %days(P);", "RNF0579", "P)"},
      {"Day = Day + %hours(2);", "RNF7584", "%hours"},
      {"Day = Day - %seconds(N);", "RNF7584", "%seconds"},
      {"Tm = Tm + %days(1);", "RNF7585", "%days"},
      {"Tm = Tm - %years(N);", "RNF7585", "%years"},
      {"Day = Day + %days(S);", "RNF0579", "S)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const briefs expected = c.id.empty() ? briefs{} : briefs{at(c.statement, c.id, c.argument)};
    EXPECT_EQ(verify_lines(program(c.statement)).brief(), expected);
  }
  // A duration is not a number: it cannot go into a numeric field.
  EXPECT_EQ(verify_lines(program("N = %days(5);")).messages.size(), 1u);
}

// %PADDR takes a procedure: its prototype or its name as a literal, not a
// program's prototype and not a field.
TEST(BuiltinCallChecks, PaddrNamesAProcedure) {
  auto paddr_program = [](const std::string& statement) {
    return lines{cols({{6, "D"}, {7, "Proc"}, {24, "PR"}, {44, "EXTPROC('PROC1')"}}),
                 cols({{6, "D"}, {7, "Pgm"}, {24, "PR"}, {44, "EXTPGM('PGM1')"}}),
                 cols({{6, "D"}, {7, "PPtr"}, {24, "S"}, {40, "*"}, {44, "PROCPTR"}}),
                 cols({{6, "D"}, {7, "N"}, {24, "S"}, {38, "10"}, {40, "I"}, {42, "0"}}),
                 cols({{7, "/FREE"}}),
                 cols({{8, statement}}),
                 cols({{8, "*inlr = *on;"}}),
                 cols({{7, "/END-FREE"}})};
  };
  struct Case {
    std::string statement;
    briefs expected;
  };
  const Case cases[] = {
      {"PPtr = %paddr(Proc);", {}},
      {"PPtr = %paddr('PROC1');", {}},
      {"PPtr = %paddr(Pgm);", {"RNF0351@6:22"}},
      {"PPtr = %paddr(N);", {"RNF0351@6:22"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(verify_lines(paddr_program(c.statement)).brief(), c.expected);
  }
}

// Operators over whole-number literals and joined character literals are
// computed now, so the checks around them see the value.
TEST(BuiltinResults, OperatorsOverLiteralsAreFolded) {
  struct Case {
    std::string statement;
    std::string id;  // empty: valid
  };
  const Case cases[] = {
      {"S = %subst(S : 2 * 3 - 1) + %subst(S : -2 + 3) + %subst(S : 1 : 5 + 5);", ""},
      {"S = %subst(S : 5 + 6);", "RNF0364"},
      {"S = %subst(S : 3 - 4);", "RNF0362"},
      {"S = %subst(S : - 3);", "RNF0362"},
      {"S = %subst(S : %len('abc' + 'defghijk'));", "RNF0364"},
      // A hexadecimal first operand gives characters; graphic and UCS-2
      // ones give their own kind, counted in characters.
      {"S = %subst(S : %len(X'C1C2C3' + 'defghijk'));", "RNF0364"},
      {"S = %subst(S : %len(X'C1C2' + 'defghijk'));", ""},
      {"S = %subst(S : %len(U'00410042' + U'0043004400450046') + 5);", "RNF0364"},
      {"S = %subst(S : %len(U'00410042' + U'004300440045') + 5);", ""},
      {"S = %subst(S : %len(G'\x0E" "41424344" "\x0F' + G'\x0E" "414243" "\x0F') + 4);", "RNF0364"},
      {"S = %subst(S : %len(G'\x0E" "41424344" "\x0F' + G'\x0E" "4142" "\x0F') + 4);", ""},
      {"N = N / (2 - 2);", "RNF7504"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run = verify_lines(program(c.statement));
    if (c.id.empty()) {
      EXPECT_EQ(run.brief(), briefs{});
    } else {
      ASSERT_EQ(run.messages.size(), 1u) << run.events;
      EXPECT_EQ(run.messages[0].id, c.id);
    }
  }
}

}  // namespace builtinresult_test
