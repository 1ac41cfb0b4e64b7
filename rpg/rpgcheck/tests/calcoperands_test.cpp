// The operands of fixed-form calculations through the entry: factor 1,
// factor 2 and the result field against each operation's rules, names the
// statement defines, the result's length and decimal entries, DEFINE, the
// resulting and conditioning indicators and the rules of single operations.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace calcoperands_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::full_calc::c;
// Lays out a fixed-form calculation with an indicator in columns 10-11. It has no slot for factor
// 1 or for resulting indicators, so a SETON built with it leaves column 71 blank, and the cases
// that do this expect RNF5053 there. A source that needs factor 1 beside a conditioning indicator,
// as the TAG case does, calls cols directly.
std::string conditioned(const std::string& indicator, const std::string& op, const std::string& factor2 = "",
                        const std::string& result = "") {
  return cols({{6, "C"}, {10, indicator}, {26, op}, {36, factor2}, {50, result}});
}
// A stand-alone field: length right-adjusted to column 39, decimals in 41-42.
std::string d(const std::string& name, const std::string& length, const std::string& decimals = "",
              const std::string& keywords = "") {
  // cols is given the column where a text begins, so right-adjusting means subtracting the size:
  // length "7" starts at 40 - 1 = 39, "10" at 38, and decimals "2" at 43 - 1 = 42. Blank decimals
  // give an empty text at 43, which leaves 41-42 blank. The casts keep the subtraction in signed
  // int instead of the unsigned size type.
  return cols({{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(length.size()), length},
               {43 - static_cast<int>(decimals.size()), decimals}, {44, keywords}});
}
// Closing calculation of most fixed-form sources. It goes after the statements under test but
// before any BEGSR, since subroutines follow the main calculations. Placed there it does not move
// the lines that the expected findings name, except in sources with subroutines, where it takes up
// a line of its own and must be counted. The case that sets LR with its own SETON does without it.
const std::string& kLr = rpgtest::kCalcLine;
// A data structure of two subfields, 30 bytes long.
const std::string kCustDs = cols({{6, "D"}, {7, "Cust"}, {24, "DS"}});
// The from position ends in column 32 and the to position in column 39, so "1" sits at 32 and "20"
// at 38: this subfield covers bytes 1 to 20.
const std::string kCustName = cols({{6, "D"}, {8, "CustName"}, {32, "1"}, {38, "20"}});
// Bytes 21 to 30, directly after CustName. Its end position is what makes the structure 30 long,
// so changing it also changes which of the lengths 30, 20 and 40 given for CUST are accepted.
const std::string kCustCity = cols({{6, "D"}, {8, "CustCity"}, {31, "21"}, {38, "30"}});
// A structure whose one subfield takes the size of a field defined later.
const std::string kWaitDs = cols({{6, "D"}, {7, "Wait"}, {24, "DS"}});
// CFLD has no definition specification. It comes into being through the length entry of a MOVE, so
// the size of this subfield depends on where that MOVE stands among the calculations.
const std::string kWaitSub = cols({{6, "D"}, {8, "WaitSub"}, {44, "LIKE(CFLD)"}});

// One row of a test table: a complete small program and the findings it must give. An empty
// expected list is a claim in its own right, namely that the program draws no finding, so such
// rows guard against reports that are too eager.
struct operand_case {
  const char* name;
  // The program, one string per source line. Findings count lines from 1 within this list, so a
  // line inserted ahead of a statement shifts the expected positions of what follows it. Where a
  // helper returns the whole program, the extra braces around the call just copy that list and add
  // no nesting.
  lines source;
  // Findings written as message, source line and column, so RNF5023@1:36 is on the first line at
  // column 36. In fixed-form cases the columns show the entry meant: 10 conditioning indicator, 12
  // factor 1, 26 operation, 36 factor 2, 50 result, 64 length, 69 decimals, 71 resulting
  // indicators. The lists are not sorted by line: where RNF7030 occurs it stands last, even after
  // findings of later lines.
  briefs expected;
};

// Walks the half-open range from first up to but not including last. The tests pass std::begin and
// std::end of their arrays, so a new row is picked up without a count to adjust.
void run_cases(const operand_case* first, const operand_case* last) {
  for (const operand_case* k = first; k != last; ++k) {
    // Adds the row's name to a failure message. Without it a mismatch would show two lists of
    // findings but not which row they belong to, as the rows share one assertion.
    SCOPED_TRACE(k->name);
    // Compares the whole list, so an additional finding fails a row just as a missing one does.
    // EXPECT_EQ does not stop the test, so the rows after a mismatch still run.
    EXPECT_EQ(verify_lines(k->source).brief(), k->expected);
  }
}

// Names in these sources have to be defined somewhere, or RNF7030 joins the expected list. In the
// first row COUNT and NAME get their definitions from the length entries of ADD and MOVEL, while X
// in the KFLD row has none and is reported at 2:50. The row where a field and a subroutine are
// both called Sub1 expects two findings, one at the BEGSR and one at the EXSR that refers to it.
TEST(CalcOperandSlots, EntriesEachOperationTakes) {
  const operand_case cases[] = {
      {"valid entries of everyday operations",
       {d("Total", "7", "0"), c("Z-ADD", "", "0", "TOTAL"), c("ADD", "TOTAL", "1", "COUNT", "5", "0"),
        c("MOVEL", "", "'ABC'", "NAME", "10"), c("EXSR", "", "CALC"), c("TAG", "AGAIN"),
        c("CALL", "", "'PGM1'"), c("DO", "", "3"), c("ENDDO"), kLr, c("BEGSR", "CALC"), c("ENDSR")},
       {}},
      {"factor 2 blank where it is required", {c("EXSR"), kLr}, {"RNF5023@1:36"}},
      {"the result blank where it is required", {c("Z-ADD", "", "5"), kLr}, {"RNF5030@1:50"}},
      {"factor 1 where the operation takes none", {c("EXSR", "X", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF5010@1:12"}},
      {"factor 2 where the operation takes none", {c("SETON", "", "X", "", "", "", "LR")}, {"RNF5025@1:36"}},
      {"a result where the operation takes none", {c("EXSR", "", "SUB1", "X"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF5032@1:50"}},
      {"an entry that is no name or literal, required and optional",
       {c("Z-ADD", "", "5", "+A"), c("DO", "", "3", "+C"), c("ENDDO"), kLr},
       {"RNF5313@1:50", "RNF5031@2:50"}},
      {"a defined name of a kind factor 1 does not take",
       {d("Sub1", "5"), c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF5318@4:12", "RNF7260@2:36"}},
      {"a literal naming a key list", {c("KLIST", "'A'"), c("KFLD", "", "", "X"), kLr}, {"RNF5318@1:12", "RNF7030@2:50"}},
      {"a qualified name where only a subroutine goes",
       {c("EXSR", "", "DS.SUB"), kLr}, {"RNF0622@1:36"}},
      {"a subroutine defined twice",
       {c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR"), c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF5110@5:12"}},
      {"a label defined twice", {c("TAG", "HERE"), c("TAG", "HERE"), kLr}, {"RNF5013@2:12"}},
      {"a named character constant in factor 1, where only character literals go",
       {cols({{6, "D"}, {7, "Sep"}, {24, "C"}, {44, "','"}}), d("Name", "10", "", ""),
        c("CAT", "SEP", "NAME:0", "NAME"), c("SCAN", "SEP", "NAME"), kLr},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// An entry such as TEXT:POS holds two operands in one slot, and a finding points at the part
// concerned, not at the start of the slot. With TEXT:1.5 in factor 2 the second part begins at 36
// + 5 = 41, and in 'AB': the colon comes right before column 16, where the missing part would be.
TEST(CalcOperandSlots, TwoPartEntries) {
  // In the first row PART is defined by the length 2 on the SUBST and then serves CAT as factor 1
  // and result, so those two statements depend on each other. The malformed rows leave TEXT and
  // POS undefined and therefore also list RNF7030 for them; a bad second part does not keep the
  // rest of the statement from being looked at.
  const operand_case cases[] = {
      {"SCAN, SUBST and CAT with their second parts",
       {d("Text", "20"), d("Pos", "5", "0"), c("SCAN", "'AB':2", "TEXT:3", "POS"),
        c("SUBST", "2", "TEXT:POS", "PART", "2"), c("CAT", "PART", "'X':1", "PART"), kLr},
       {}},
      {"a colon with nothing after it", {c("SCAN", "'AB':", "TEXT", "POS"), kLr}, {"RNF5337@1:16", "RNF7030@1:36", "RNF7030@1:50"}},
      {"a colon with nothing before it", {c("SCAN", ":2", "TEXT", "POS"), kLr}, {"RNF5255@1:12", "RNF7030@1:36", "RNF7030@1:50"}},
      {"a second part with decimal positions where a whole number goes",
       {c("SUBST", "2", "TEXT:1.5", "PART"), kLr}, {"RNF5224@1:41", "RNF7030@1:36", "RNF7030@1:50"}},
      {"a character field as the start of SUBST",
       {d("Text", "20"), d("Name", "10"), c("SUBST", "2", "TEXT:NAME", "PART"), kLr},
       {"RNF5331@3:41", "RNF7030@3:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The result field's length and decimal entries define it.
TEST(CalcOperandSlots, ResultDefinedFromItsEntries) {
  const operand_case cases[] = {
      {"length and decimals define the field; a second definition must agree",
       {c("Z-ADD", "", "5", "AMOUNT", "5", "2"), c("Z-ADD", "", "6", "AMOUNT", "5", "2"), kLr}, {}},
      {"a second definition with other decimals",
       {c("Z-ADD", "", "5", "AMOUNT", "5", "2"), c("Z-ADD", "", "6", "AMOUNT", "5", "1"), kLr}, {"RNF0513@2:50"}},
      {"decimals without a length", {c("Z-ADD", "", "5", "AMOUNT", "", "2"), kLr}, {"RNF5046@1:69", "RNF7030@1:50"}},
      {"length and decimals without the optional result",
       {c("DO", "", "5", "", "5", "2"), c("ENDDO"), kLr}, {"RNF5042@1:64", "RNF5043@1:69"}},
      {"a special word cannot take a length", {c("CLEAR", "", "", "*LOCK", "5"), kLr},
       {"RNF5384@1:64", "RNF7261@1:50"}},
      {"a data structure's length in the result entries must be its own",
       {kCustDs, kCustName, kCustCity, c("MOVEL", "", "'SMITH'", "CUST", "30"), c("MOVEL", "", "'SMITH'", "CUST", "20"),
        c("MOVEL", "", "'SMITH'", "CUST", "40"), kLr},
       {"RNF0510@5:50", "RNF0510@6:50"}},
      // The subfield's size is known only once CFLD is defined: the length
      // given before that is checked again then.
      {"a structure too short for a subfield defined after its length is given",
       {kWaitDs, kWaitSub, c("MOVE", "", "'A'", "WAIT", "5"), c("MOVE", "", "'B'", "CFLD", "10"), kLr},
       {"RNF0510@3:50"}},
      {"the same with the subfield defined first",
       {kWaitDs, kWaitSub, c("MOVE", "", "'B'", "CFLD", "10"), c("MOVE", "", "'A'", "WAIT", "5"), kLr},
       {"RNF0510@4:50"}},
      {"a structure long enough for a subfield defined later, then given its length again",
       {kWaitDs, kWaitSub, c("MOVE", "", "'A'", "WAIT", "12"), c("MOVE", "", "'B'", "CFLD", "10"),
        c("MOVE", "", "'C'", "WAIT", "12"), kLr},
       {}},
      {"a structure taking the laid-out length keeps it for later statements",
       {kWaitDs, kWaitSub, c("MOVE", "", "'A'", "WAIT", "5"), c("MOVE", "", "'B'", "CFLD", "10"),
        c("MOVE", "", "'C'", "WAIT", "10"), kLr},
       {"RNF0510@3:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// DEFINE uses the ordinary slots in its own way: factor 1 holds the keyword, factor 2 the field to
// copy and the length entry a signed adjustment. From Total with 7 digits, +2 gives BIGGER 9 and
// -1 gives SMALL 6.
TEST(CalcOperandSlots, DefineStatements) {
  // An adjustment needs both a sign and a value, so 2 and +0 are reported alike at column 64. The
  // remaining rows are about targets that cannot be defined afresh, such as the array List or
  // UDATE and *YEAR, and are reported at the result, column 50.
  const operand_case cases[] = {
      {"DEFINE *LIKE with a length adjustment, DEFINE *DTAARA",
       {d("Total", "7", "0"), c("DEFINE", "*LIKE", "TOTAL", "BIGGER", "+2"), c("DEFINE", "*LIKE", "TOTAL", "SMALL", "-1"),
        c("DEFINE", "*DTAARA", "*LDA", "LDADATA"), kLr},
       {}},
      {"an adjustment without a sign, and a zero adjustment",
       {d("Total", "7", "0"), c("DEFINE", "*LIKE", "TOTAL", "OTHER", "2"), c("DEFINE", "*LIKE", "TOTAL", "THIRD", "+0"),
        kLr},
       {"RNF5321@2:64", "RNF5321@3:64"}},
      {"DEFINE without factor 1", {c("DEFINE", "", "TOTAL", "X"), kLr}, {"RNF5334@1:12"}},
      {"DEFINE with another special word", {c("DEFINE", "*NOKEY", "TOTAL", "X"), kLr}, {"RNF5073@1:12"}},
      {"DEFINE *LIKE of an array", {d("Total", "7", "0"), d("List", "5", "", "DIM(10)"),
                                    c("DEFINE", "*LIKE", "TOTAL", "LIST"), kLr},
       {"RNF5158@3:50"}},
      {"DEFINE *LIKE of the job's date words",
       {d("Total", "7", "0"), c("DEFINE", "*LIKE", "TOTAL", "UDATE"), c("DEFINE", "*LIKE", "TOTAL", "*YEAR"), kLr},
       {"RNF5035@2:50", "RNF5035@3:50"}},
      {"DEFINE *LIKE with decimal positions", {d("Total", "7", "0"), c("DEFINE", "*LIKE", "TOTAL", "X", "", "2"), kLr},
       {"RNF5083@2:69"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Resulting indicators form three pairs from column 71: high at 71, low at 73 and equal at 75.
// That is why "101112" fills the three of them, "01" is a high indicator, and the two leading
// blanks in "  0102" leave high empty and put 01 in low.
TEST(CalcOperandIndicators, ResultingAndConditioningIndicators) {
  // The first row is mostly valid entries; its findings come from the SETON that sets nothing and
  // from the undefined A and B of COMP. It also pairs with the row after it: KA may be turned off
  // by SETOFF but not on by SETON. The 1P row expects two findings because the indicator is wrong
  // as a condition and the SETON also has nothing to set.
  const operand_case cases[] = {
      {"indicators in the positions each operation allows",
       {c("SETON", "", "", "", "", "", "0102"), c("SETOFF", "", "", "", "", "", "KA"),
        c("COMP", "A", "B", "", "", "", "101112"), conditioned("01", "SETON", "", ""), kLr},
       {"RNF5053@4:71", "RNF7030@3:12", "RNF7030@3:36"}},
      {"a function key turned on", {c("SETON", "", "", "", "", "", "KA"), kLr}, {"RNF5047@1:71"}},
      {"a high indicator where the operation allows none",
       {c("READ", "", "FILE1", "", "", "", "01"), kLr}, {"RNF5052@1:71", "RNF7030@1:36"}},
      {"SHTDN without its high indicator", {c("SHTDN"), kLr}, {"RNF5324@1:71"}},
      {"the first-page indicator set", {c("SETON", "", "", "", "", "", "1P"), kLr}, {"RNF5270@1:71"}},
      {"a low indicator with the E extender", {c("READ(E)", "", "FILE1", "", "", "", "  0102"), kLr},
       {"RNF5055@1:31", "RNF7030@1:36"}},
      {"a conditioning indicator on TAG", {cols({{6, "C"}, {10, "01"}, {12, "HERE"}, {26, "TAG"}}), kLr}, {"RNF5062@1:10"}},
      {"the first-page indicator conditioning a calculation", {conditioned("1P", "SETON", "", ""), kLr},
       {"RNF5258@1:10", "RNF5053@1:71"}},
      {"CAS with indicators but one factor", {c("CAS", "A", "", "SUB1", "", "", "01"), c("ENDCS"), kLr,
                                               c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF5095@1:12", "RNF5306@1:71", "RNF7030@1:12"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// These rules depend on what surrounds a statement, not on its entries, so findings about the
// structure point at the operation in column 26. A row needs its group closed properly, or the
// missing end could add findings of its own.
TEST(CalcOperationRules, StructuresTheOperationsBelongIn) {
  // The first row and the MONITOR row with GOTO belong together. A GOTO to HERE, which lies after
  // ENDMON, is accepted when it stands after ON-ERROR and reported when it stands before it, so
  // the position inside the group decides. A and B are left undefined in the comparisons, which
  // accounts for the RNF7030 entries at 12 and 36.
  const operand_case cases[] = {
      {"ITER and LEAVE in a loop, ELSE in an IF, WHEN and OTHER in a SELECT, ON-ERROR in a MONITOR",
       {c("DO", "", "5"), c("ITER"), c("LEAVE"), c("ENDDO"), c("IFEQ", "A", "B"), c("ELSE"), c("ENDIF"),
        c("SELECT"), c("WHENEQ", "A", "B"), c("OTHER"), c("ENDSL"), c("MONITOR"), c("ON-ERROR"), c("GOTO", "", "HERE"),
        c("ENDMON"), c("TAG", "HERE"), kLr},
       {"RNF7030@5:12", "RNF7030@5:36"}},
      {"ITER outside any loop", {c("ITER"), kLr}, {"RNF5232@1:26"}},
      {"ELSE outside an IF", {c("DO"), c("ELSE"), c("ENDDO"), kLr}, {"RNF5142@2:26"}},
      {"WHEN after OTHER", {c("SELECT"), c("OTHER"), c("WHENEQ", "A", "B"), c("ENDSL"), kLr}, {"RNF5249@3:26", "RNF7030@3:12", "RNF7030@3:36"}},
      {"ON-ERROR outside a MONITOR", {c("DO"), c("ON-ERROR"), c("ENDDO"), kLr}, {"RNF5295@2:26"}},
      {"GOTO out of the watched part of a MONITOR",
       {c("MONITOR"), c("GOTO", "", "HERE"), c("ON-ERROR"), c("ENDMON"), c("TAG", "HERE"), kLr},
       {"RNF5297@2:26"}},
      {"ANDEQ after an operation that is no comparison", {c("Z-ADD", "", "1", "X"), c("ANDEQ", "A", "B"), kLr},
       {"RNF5207@2:26", "RNF7030@1:50", "RNF7030@2:12", "RNF7030@2:36"}},
      {"READE with a special word other than *KEY", {c("READE", "*LOCK", "FILE1"), kLr}, {"RNF7055@1:12", "RNF7030@1:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

// Statements begin in column 8, so the column of a token is 8 plus its offset in the text. In
// "Count = 'A';" the literal has offset 8 and is reported at column 16.
std::string free_line(const std::string& text) { return cols({{8, text}}); }
const std::string kFree = cols({{7, "/FREE"}});
const std::string kEndFree = cols({{7, "/END-FREE"}});

// The definitions (ending with /FREE) and the statements, then the end.
lines free_program(const lines& definitions, std::initializer_list<std::string> statements) {
  // The definitions come first and unchanged, so the nth statement stands on source line size of
  // definitions + n. The two closing lines go in after the statements and leave those positions
  // alone. The statements must already be laid out by free_line, as they are inserted as they are.
  lines source = definitions;
  source.insert(source.end(), statements);
  source.push_back(free_line("*inlr = *on;"));
  source.push_back(kEndFree);
  return source;
}

// Fields every expression case may use.
lines with_fields(std::initializer_list<std::string> statements) {
  lines source = {d("Count", "5", "0"),       d("Name", "20"),
                  d("List", "5", "0", "DIM(10)"),
                  cols({{6, "D"}, {7, "Due"}, {24, "S"}, {40, "D"}}),
                  cols({{6, "D"}, {7, "Wide"}, {24, "S"}, {38, "10"}, {40, "C"}}),
                  cols({{6, "D"}, {7, "Done"}, {24, "S"}, {40, "N"}}),
                  cols({{6, "D"}, {7, "Limit"}, {24, "C"}, {44, "100"}}),
                  cols({{6, "D"}, {7, "Text"}, {24, "S"}, {38, "20"}, {40, "A"}, {44, "VARYING"}}),
                  cols({{6, "D"}, {7, "Rows"}, {24, "DS"}, {44, "OCCURS(10)"}}),
                  cols({{6, "D"}, {8, "RowText"}, {38, "10"}, {40, "A"}}),
                  cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}}),
                  kFree};
  return free_program(source, statements);
}

// A value that does not suit is reported where it begins, as in 13:16 for Count = 'A', and an
// unsuitable operand likewise at that operand. When the target is at fault, as with the constant
// Limit, the position is that of the target, column 8 in a plain assignment and column 14 after
// "evalr ".
TEST(ExpressionTypes, OperatorsAndAssignments) {
  // Some accepted statements show easily missed rules: Done = Count = 5 assigns the outcome of a
  // comparison, and List = 0 sets an array from a single value. Status codes compare by number, so
  // 01211 and 1211 in one group count as a repeat, yet 001211 with six digits is refused as a code
  // with RNF5294 and not as a repeat. Repeats are judged per MONITOR group, which is why 1211 may
  // appear in two groups.
  const operand_case cases[] = {
      {"values that suit their operators and targets",
       {with_fields({free_line("Count = Count + Limit * 2;"), free_line("Name = 'A' + %trim(Name) + 'B';"),
                     free_line("if Count > 0 and not Done or Name <> *blanks;"), free_line("endif;"),
                     free_line("Due = d'2024-01-31';"), free_line("Wide = 'text';"), free_line("List = 0;"),
                     free_line("Name = X'C1C2';"), free_line("Done = Count = 5;"), free_line("Count = *zeros;"),
                     free_line("eval(h) Count = Count / 3;"), free_line("Unknown = Count + 1;")})},
       // A target no statement defines is reported by name, and its expression
       // as one that holds an operand not defined.
       {"RNF7503@24:8", "RNF7030@24:8"}},
      {"a character value for a numeric target",
       {with_fields({free_line("Count = 'A';")})}, {"RNF7416@13:16"}},
      {"a named constant as the target", {with_fields({free_line("Limit = 5;")})}, {"RNF7418@13:8"}},
      {"a number plus a character literal", {with_fields({free_line("Count = Count + 'A';")})},
       {"RNF7421@13:24"}},
      {"a comparison of a number with characters",
       {with_fields({free_line("if Count = Name;"), free_line("endif;")})}, {"RNF7421@13:19"}},
      {"division by the literal 0", {with_fields({free_line("Count = Count / 0;")})}, {"RNF7504@13:24"}},
      {"NOT of a number", {with_fields({free_line("Done = not Count;")})}, {"RNF7421@13:19"}},
      {"EVALR into a number", {with_fields({free_line("evalr Count = 5;")})}, {"RNF7565@13:14"}},
      {"half adjust of characters", {with_fields({free_line("eval(h) Name = 'A';")})}, {"RNF7502@13:16"}},
      {"an array into a single field", {with_fields({free_line("Count = List;")})}, {"RNF5343@13:8"}},
      {"characters into a date", {with_fields({free_line("Due = 'abc';")})}, {"RNF7416@13:14"}},
      {"indicators take '0' and '1'",
       {with_fields({free_line("Done = '1';"), free_line("*in05 = '0';"), free_line("*in06 = *on;")})}, {}},
      {"an indicator given another character", {with_fields({free_line("Done = 'Y';")})}, {"RNF7531@13:8"}},
      {"an argument list after a named constant", {with_fields({free_line("Count = Limit(1);")})},
       {"RNF7541@13:16"}},
      {"a pointer moved by a number with decimal positions",
       {with_fields({free_line("Ptr = Ptr + 1.5;"), free_line("Ptr = Ptr - 16;")})}, {"RNF7028@13:20"}},
      {"%LEN and %OCCUR as targets",
       {with_fields({free_line("%len(Text) = 5;"), free_line("%occur(Rows) = 3;"), free_line("%len(Text) = *zeros;")})},
       {}},
      {"%LEN of a fixed-length field, and a length with decimals",
       {with_fields({free_line("%len(Name) = 5;"), free_line("%len(Text) = 5.5;")})},
       {"RNF0333@13:13", "RNF7563@14:8"}},
      {"%OCCUR past the occurrences, and zero",
       {with_fields({free_line("%occur(Rows) = 11;"), free_line("%occur(Rows) = 0;")})},
       {"RNF7571@13:8", "RNF7571@14:8"}},
      {"FOR over whole numbers", {with_fields({free_line("for Count = 1 by 2 to Limit;"), free_line("endfor;"),
                                               free_line("for Count = 10 downto 1;"), free_line("endfor;")})},
       {}},
      {"FOR with an increment of 0 and a character limit",
       {with_fields({free_line("for Count = 1 by 0 to Name;"), free_line("endfor;")})},
       {"RNF7568@13:25", "RNF7569@13:30"}},
      {"status codes of the ON-ERRORs of MONITOR groups",
       {with_fields({free_line("monitor;"), free_line("on-error 1211 : 1218;"), free_line("on-error *FILE;"),
                     free_line("on-error *ALL;"), free_line("endmon;"), free_line("monitor;"),
                     free_line("on-error 1211;"), free_line("on-error;"), free_line("endmon;")})},
       {}},
      {"a status code handled twice, and ON-ERROR after *ALL",
       {with_fields({free_line("monitor;"), free_line("on-error 1211;"), free_line("on-error 1218 : 1211;"),
                     free_line("on-error *ALL;"), free_line("on-error;"), free_line("endmon;")})},
       {"RNF7583@15:24", "RNF7583@17:8"}},
      {"a field as a status code",
       {with_fields({free_line("monitor;"), free_line("on-error Count;"), free_line("endmon;")})},
       {"RNF5294@14:17"}},
      {"status codes with all five digits",
       {with_fields({free_line("monitor;"), free_line("on-error 00102;"), free_line("on-error 00100 : 01211;"),
                     free_line("on-error 1331;"), free_line("on-error *program;"), free_line("endmon;")})},
       {}},
      {"a code handled twice, written with and without its leading zero",
       {with_fields({free_line("monitor;"), free_line("on-error 01211;"), free_line("on-error 1211;"),
                     free_line("endmon;")})},
       {"RNF7583@15:17"}},
      {"numbers that name no status code: not in the table, zero, five or six digits of value, decimals",
       {with_fields({free_line("monitor;"), free_line("on-error 123456;"), free_line("on-error 12.5;"),
                     free_line("on-error 1211 : 001211;"), free_line("on-error 09999 : 00050;"),
                     free_line("on-error 00000 : 12345;"), free_line("endmon;")})},
       {"RNF5294@14:17", "RNF5294@15:17", "RNF5294@16:24", "RNF5294@17:17", "RNF5294@17:25", "RNF5294@18:17",
        "RNF5294@18:25"}},
      {"FOR with a start value that has decimal positions",
       {with_fields({free_line("for Count = 1.5 to 9;"), free_line("endfor;")})}, {"RNF7567@13:20"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Free-form statements whose operation takes operands, not an expression:
// the operands are placed into the fixed slots and checked there.
TEST(CalcOperandSlots, FreeFormOperands) {
  // This helper takes bare statement texts and applies free_line itself, unlike free_program,
  // which expects lines already laid out. A text passed through free_line beforehand would be
  // shifted by a further seven columns.
  const auto program = [](std::initializer_list<std::string> statements) {
    lines source = {cols({{6, "F"}, {7, "CUSTMAST"}, {17, "UF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
                    d("Key", "7", "0"), d("Other", "7", "0"), kFree};
    for (const std::string& text : statements) source.push_back(free_line(text));
    source.push_back(free_line("*inlr = *on;"));
    // Sub1 is there in every row, so EXSR has a subroutine to call and the rows about surplus
    // operands give no other finding. It comes after the statements and the setting of LR, so it
    // does not shift their lines.
    source.push_back(free_line("begsr Sub1;"));
    source.push_back(free_line("endsr;"));
    source.push_back(kEndFree);
    return source;
  };
  // A missing operand has no position, so the operation's first column, 8, is used; a surplus one
  // is reported at its own start. A tab counts as one column, which puts Sub2 at 18 with tabs or
  // blanks between the tokens. Keys in %kds(Keys) is defined nowhere and still draws no RNF7030,
  // since that argument is left alone. A second statement on a line gives RNF5508 at its first
  // character, but a comment or blanks do not.
  const operand_case cases[] = {
      {"operands of everyday operations, key lists and built-ins left alone",
       {program({"setll *loval CUSTMAST;", "read(e) CUSTMAST;", "chain Key CUSTMAST;", "chain (Key: Other) CUSTMAST;",
                 "chain %kds(Keys) CUSTMAST;", "exsr Sub1;", "dsply 'Done';", "unlock CUSTMAST;",
                 "if %found;", "endif;"})},
       {}},
      {"EXSR without a subroutine", {program({"exsr;"})}, {"RNF5023@5:8"}},
      {"CHAIN without its file", {program({"chain Key;"})}, {"RNF5023@5:8"}},
      {"CLEAR without anything to clear", {program({"clear;"})}, {"RNF5030@5:8"}},
      {"an operand after ENDIF", {program({"if Key = 1;", "endif Key;"})}, {"RNF5507@6:14"}},
      {"one operand too many", {program({"exsr Sub1 Sub2;"})}, {"RNF5507@5:18"}},
      {"tabs between the tokens, and in a literal",
       {program({"exsr\tSub1;", "chain\tKey\tCUSTMAST;", "if\tKey = 1;", "\tKey\t=\tOther + 1;", "endif;",
                 "dsply\t'a\tb';"})},
       {}},
      {"one operand too many after a tab", {program({"exsr\tSub1\tSub2;"})}, {"RNF5507@5:18"}},
      {"what is left up to the semicolon is skipped after its first piece",
       {program({"exsr Sub1 Sub2 Key 'x' + ;"})}, {"RNF5507@5:18"}},
      {"further statements after the semicolon, after an operand too many and after a statement without operands",
       {program({"exsr Sub1; Key = 1;", "exsr Sub1 Sub2; Key = 2;", "if Key = 1;", "else; Key = 2;", "endif;"})},
       {"RNF5508@5:19", "RNF5507@6:18", "RNF5508@6:24", "RNF5508@8:14"}},
      {"a comment or blanks after the semicolon",
       {program({"exsr Sub1;   // the totals", "if Key = 1;", "endif;      "})}, {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Numbered indicators, the string types and operands no definition gives.
lines with_strings(std::initializer_list<std::string> statements) {
  return free_program({d("Count", "5", "0"), d("Flag", "1"), d("Name", "4"),
                       cols({{6, "D"}, {7, "Done"}, {24, "S"}, {40, "N"}}),
                       cols({{6, "D"}, {7, "Dbcs"}, {24, "S"}, {39, "2"}, {40, "G"}}),
                       cols({{6, "D"}, {7, "Uni"}, {24, "S"}, {39, "2"}, {40, "C"}}), kFree},
                      statements);
}

// The rows on *in01 check that a numbered indicator has a type like any other operand. If it were
// treated as unknown, the checks around it would fall silent and the rows that expect RNF7531 and
// RNF7421 would fail.
TEST(ExpressionTypes, IndicatorsStringTypesAndUndefinedOperands) {
  // Conversions are not symmetrical across the string types: UCS-2 goes to and from both others,
  // while graphic and character do not mix in either direction. The comparison row repeats this in
  // one condition, where Name = Dbcs is reported at 8:18 and the two comparisons with Uni are not.
  // Nope and SQLCOD are both undefined, but SQLCOD is expected to draw no finding at all.
  const operand_case cases[] = {
      {"numbered indicators hold indicator data",
       {with_strings({free_line("*in03 = Done;"), free_line("if *in03 and Done;"), free_line("endif;")})}, {}},
      {"a numbered indicator given another character", {with_strings({free_line("*in01 = 'A';")})},
       {"RNF7531@8:8"}},
      {"a numbered indicator and a character field under AND",
       {with_strings({free_line("*in01 = *on;"), free_line("if *in01 and Flag;"), free_line("endif;")})},
       {"RNF7421@9:21"}},
      {"the rest of the expression is judged after a numbered indicator",
       {with_strings({free_line("*in01 = *on;"), free_line("if *in01 and Count + Flag = 1;"), free_line("endif;")})},
       {"RNF7421@9:29"}},
      {"a numbered indicator as a built-in's argument",
       {with_strings({free_line("*in01 = *on;"), free_line("Count = %char(*in01);"), free_line("Count = %len(*in01);")})},
       {"RNF7416@9:16"}},
      {"UCS-2 converts into character and graphic, and back",
       {with_strings({free_line("Uni = Name;"), free_line("Name = Uni;"), free_line("Dbcs = Uni;"),
                      free_line("Uni = Dbcs;")})},
       {}},
      {"graphic and character do not convert into each other",
       {with_strings({free_line("Name = Dbcs;"), free_line("Dbcs = Name;"), free_line("Dbcs = 'AB';")})},
       {"RNF7416@8:15", "RNF7416@9:15", "RNF7416@10:15"}},
      {"graphic compared with character, UCS-2 with either",
       {with_strings({free_line("if Name = Dbcs or Uni = Name or Dbcs = Uni;"), free_line("endif;")})},
       {"RNF7421@8:18"}},
      {"an operand no statement defines",
       {with_strings({free_line("Count = Nope + 1;")})}, {"RNF7503@8:16", "RNF7030@8:16"}},
      {"the SQL communication area is not reported", {with_strings({free_line("Count = SQLCOD;")})}, {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// RETURN gives the procedure's return value a value of its type.
TEST(ExpressionTypes, ReturnValues) {
  // Builds a program around a single RETURN. The first calculation closes the main part, then the
  // procedure follows between its B and E specifications.
  const auto procedure = [](const std::string& statement) {
    return lines{cols({{6, "D"}, {7, "Tax"}, {24, "PR"}, {38, "11"}, {40, "P"}, {42, "2"}}), kLr,
                 cols({{6, "P"}, {7, "Tax"}, {24, "B"}}),
                 cols({{6, "D"}, {24, "PI"}, {38, "11"}, {40, "P"}, {42, "2"}}),
                 kFree, free_line(statement), kEndFree,
                 cols({{6, "P"}, {7, "Tax"}, {24, "E"}})};
  };
  // Half adjust matters when the value has more decimals than the 2 that are returned. The product
  // 1.5 * 2 has one and gets RNF7057; 1.555 * 2 has three, so there is a digit to round and
  // nothing is reported.
  const operand_case cases[] = {
      {"a number for a numeric return value", procedure("return 1.5 * 2;"), {}},
      {"characters for a numeric return value", procedure("return 'X';"), {"RNF7537@6:15"}},
      {"half adjust of a return value with no more decimal positions than it keeps",
       procedure("return(h) 1.5 * 2;"), {"RNF7057@6:18"}},
      {"half adjust of a return value that has more", procedure("return(h) 1.555 * 2;"), {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The digits and decimals of intermediate numeric results: decimal
// positions cut away to stay within 30 digits are noted (RNF7551) once the
// expression has no error, and half adjust of a value with no more decimal
// positions than its target is noted as having no effect (RNF7057).
TEST(ExpressionTypes, IntermediatePrecision) {
  const auto eval = [](const std::string& op, const std::string& expression) { return c(op, "", expression); };
  const lines fields = {d("A", "7", "2"), d("B", "7", "2"), d("Big", "30", "0"), d("Wide", "25", "5"),
                        d("X", "7", "2"), cols({{6, "D"}, {7, "I"}, {24, "S"}, {38, "20"}, {40, "I"}, {42, "0"}}),
                        cols({{6, "D"}, {7, "Pay"}, {24, "PR"}, {39, "7"}, {40, "P"}, {42, "2"}}),
                        cols({{6, "D"}, {8, "Amt"}, {39, "7"}, {40, "P"}, {42, "2"}, {44, "VALUE"}})};
  const std::string resdecpos = cols({{6, "H"}, {7, "EXPROPTS(*RESDECPOS)"}});
  const std::string integer = cols({{6, "D"}, {7, "K"}, {24, "S"}, {38, "10"}, {40, "I"}, {42, "0"}});
  // The head goes before the fields because a control specification has to precede the
  // definitions. It may be empty, and with the one line of resdecpos or integer the statements
  // move down by one.
  const auto program = [&](const lines& head, const lines& statements) {
    lines out = head;
    out.insert(out.end(), fields.begin(), fields.end());
    out.insert(out.end(), statements.begin(), statements.end());
    out.push_back(kLr);
    return out;
  };
  // RNF7551 points at the right operand of the operation that loses decimals: in X = Big / A that
  // is offset 10, column 46. Wide * Wide needs 25 + 25 = 50 digits. Big / 7 passes and Big / A
  // does not, though both divide the same field; A has two decimals and 7 has none. The row that
  // adds 'A' to this quotient expects just RNF7421. For K, a quotient of integers has decimals, so
  // it can be half adjusted but cannot be a FOR limit.
  const operand_case cases[] = {
      {"sums, products and quotients within 30 digits",
       program({}, {eval("EVAL", "X = A * B - A"), eval("EVAL", "X = A / B"), eval("EVAL", "X = Big / 7 + I + 1")}),
       {}},
      {"a quotient whose dividend has 30 integer digits", program({}, {eval("EVAL", "X = Big / A")}),
       {"RNF7551@9:46"}},
      {"a product of 50 digits", program({}, {eval("EVAL", "X = Wide * Wide")}), {"RNF7551@9:47"}},
      {"an 8-byte integer counts with 30 digits", program({}, {eval("EVAL", "X = I / A")}), {"RNF7551@9:44"}},
      {"inside a conversion and an argument", program({}, {eval("EVAL", "X = %DEC(Big / A : 9 : 2) + Pay(Big / B)")}),
       {"RNF7551@9:51", "RNF7551@9:74"}},
      {"EXPROPTS(*RESDECPOS) keeps the decimals of the target, a parameter or a conversion",
       program({resdecpos}, {eval("EVAL", "X = Big / A"), eval("EVAL", "X = Wide * Wide"),
                             eval("EVAL", "X = %INT(Big / A) + %DEC(Big / A : 9 : 2)"),
                             eval("EVAL", "X = Pay(Big / B)")}),
       {}},
      {"the M extender gives back the most digits, the R extender the target's decimals",
       program({resdecpos}, {eval("EVAL(M)", "X = Big / A"), eval("EVAL(R)", "X = Big / A")}), {"RNF7551@10:46"}},
      {"an error in the expression ends the precision rules", program({}, {eval("EVAL", "X = Big / A + 'A'")}),
       {"RNF7421@9:50"}},
      {"half adjust of values with more decimal positions than the target",
       program({}, {eval("EVAL(H)", "X = A * B"), eval("EVAL(H)", "X = A / 3"), eval("EVAL(H)", "X = Wide")}), {}},
      {"a quotient of integers is packed, with decimal positions",
       program({integer}, {eval("EVAL(H)", "K = K / 3"), eval("EVAL(H)", "X = K / K"), eval("FOR", "K = 1 TO K / 2"),
                           eval("ENDFOR", "")}),
       {"RNF7569@12:45"}},
      {"half adjust of values with no more decimal positions than the target",
       program({}, {eval("EVAL(H)", "X = A + B"), eval("EVAL(H)", "X = 5"), eval("EVAL(H)", "X = -A")}),
       {"RNF7057@9:36", "RNF7057@10:36", "RNF7057@11:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// %SUBST and %STR as targets: their arguments are checked as a call's, and
// the value must suit the part of the field or the string they name.
TEST(ExpressionTypes, SubstAndStrTargets) {
  const lines fields = {d("Name", "10"), d("N", "5", "0"), cols({{6, "D"}, {7, "P"}, {24, "S"}, {40, "*"}})};
  const auto program = [&](const std::string& op, const std::string& expression) {
    lines out = fields;
    out.push_back(c(op, "", expression));
    out.push_back(kLr);
    return out;
  };
  // The value has to match in type, not in length: 'AB' + Name is 12 characters and goes into a
  // part of 3 without a finding. The start position is different, as 12 lies beyond the 10
  // characters of Name and is reported at the argument itself.
  const operand_case cases[] = {
      {"characters into part of a field and into a string",
       program("EVAL", "%SUBST(Name:2:3) = 'AB' + Name"), {}},
      {"a string through a pointer", program("EVAL", "%STR(P:5) = 'AB'"), {}},
      {"a number into part of a field", program("EVAL", "%SUBST(Name:1:2) = 5"), {"RNF7416@4:55"}},
      {"a number into a string", program("EVAL", "%STR(P:5) = N"), {"RNF7416@4:48"}},
      {"a start beyond the field", program("EVAL", "%SUBST(Name:12:2) = 'AB'"), {"RNF0364@4:48"}},
      {"part of a number", program("EVAL", "%SUBST(N:1:2) = 'AB'"), {"RNF0361@4:43"}},
      {"EVALR into a string", program("EVALR", "%STR(P:5) = 'AB'"), {"RNF7565@4:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Calls of prototyped procedures and indexed arrays inside expressions.
TEST(ExpressionTypes, CallsAndIndexes) {
  const lines prototypes = {
      d("Amount", "11", "2"), d("Name", "20"), d("Count", "5", "0"), d("List", "5", "0", "DIM(10)"),
      cols({{6, "D"}, {7, "CalcTax"}, {24, "PR"}, {38, "11"}, {40, "P"}, {42, "2"}}),
      cols({{6, "D"}, {8, "Base"}, {38, "11"}, {40, "P"}, {42, "2"}, {44, "CONST"}}),
      cols({{6, "D"}, {8, "Rate"}, {39, "5"}, {40, "P"}, {42, "3"}, {44, "CONST"}}),
      cols({{6, "D"}, {7, "Log"}, {24, "PR"}}),
      cols({{6, "D"}, {8, "Text"}, {38, "20"}, {40, "A"}, {44, "CONST"}}),
      kFree};
  const auto program = [&](std::initializer_list<std::string> statements) {
    return free_program(prototypes, statements);
  };
  // A wrong number of arguments is reported at the procedure's name and not at the surplus or
  // missing argument, hence column 17 for both CalcTax rows. An index is checked against the 10
  // elements of List when it is a literal, as with 11 and 0; List(Count + 1) passes because its
  // value is not known beforehand.
  const operand_case cases[] = {
      {"calls and indexes whose values suit their use",
       {program({free_line("Amount = CalcTax(Amount: 0.075) + List(Count + 1);"), free_line("Log('Done');"),
                 free_line("callp Log(Name);"), free_line("List(1) = CalcTax(1: 2) * 2;")})},
       {}},
      {"a third argument to a procedure of two parameters",
       {program({free_line("Amount = CalcTax(Amount: 1: 2);")})}, {"RNF5407@11:17"}},
      {"the value of a call that does not suit its target",
       {program({free_line("Name = CalcTax(Amount: 1);")})}, {"RNF7416@11:15"}},
      // The field stays the value, which does not suit the target.
      {"empty parentheses after a field", {program({free_line("Count = Name();")})},
       {"RNF7419@11:16", "RNF7416@11:16"}},
      {"an array element that does not suit its target", {program({free_line("Name = List(2);")})},
       {"RNF7416@11:15"}},
      {"fewer arguments than the prototype requires", {program({free_line("Amount = CalcTax(Amount);")})},
       {"RNF5406@11:17"}},
      {"a procedure without a return value used as a value", {program({free_line("Name = Log('x');")})},
       {"RNF5403@11:15"}},
      {"indexes outside the array", {program({free_line("Count = List(11);"), free_line("Count = List(0);")})},
       {"RNF0530@11:21", "RNF0530@12:21"}},
      {"an index on a field that is not an array, as value and as target",
       {program({free_line("Count = Count(1);"), free_line("Count(2) = 1;")})}, {"RNF0528@11:22", "RNF0528@12:14"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A free-form CALLP that passes nothing may name its procedure without an
// argument list; one whose procedure requires parameters needs its list.
TEST(ExpressionCalls, CallpByNameAlone) {
  const lines prototypes = {cols({{6, "D"}, {7, "Refresh"}, {24, "PR"}}), cols({{6, "D"}, {7, "Close"}, {24, "PR"}}),
                            cols({{6, "D"}, {8, "Table"}, {38, "50"}, {40, "A"}, {44, "VALUE OPTIONS(*NOPASS)"}}),
                            cols({{6, "D"}, {7, "Log"}, {24, "PR"}}),
                            cols({{6, "D"}, {8, "Text"}, {38, "20"}, {40, "A"}, {44, "CONST"}}), kFree};
  const auto program = [&](std::initializer_list<std::string> statements) {
    return free_program(prototypes, statements);
  };
  // Naming Log without a list breaks two rules at one spot, the missing list and the missing
  // argument, so both findings are expected at 7:14, where the name starts after "callp ".
  const operand_case cases[] = {
      {"procedures of no parameters or optional ones, with and without their lists",
       {program({free_line("callp Refresh;"), free_line("callp Refresh();"), free_line("Refresh();"),
                 free_line("callp(e) Refresh;"), free_line("callp Close;"), free_line("callp Close('T');"),
                 free_line("callp Log('x');")})},
       {}},
      {"a procedure of one parameter by its name alone",
       {program({free_line("callp Log;")})}, {"RNF5502@7:14", "RNF5406@7:14"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

}  // namespace calcoperands_test
