// Comparisons, structured groups, subroutines and branches checked once
// every name is defined, through the entry: the types compared, procedure
// pointers, *ALL with float values, DO index lengths and recursive
// subroutines.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace opgroups_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::short_calc::c;

const lines kFields = {
    "     DNum              S              5  0",
    "     DTxt              S              5",
    "     DP1               S               *   PROCPTR",
    "     DP2               S               *   PROCPTR",
    "     DFlt              S              8F",
    "     DIdx              S              3  0",
};
const std::string& kLr = rpgtest::kCalcLine;

struct group_case {
  const char* name;
  lines calcs;
  // Each entry reads "ID@line:column". For calculations built with c(), column 12 is factor 1, 36
  // factor 2, 50 the result and 71 the first indicator; column 1 points at no single operand. An
  // empty list demands that no message at all is reported.
  briefs expected;  // lines counted from the first calculation (line 7)
};

TEST(GroupChecks, ComparisonsGroupsAndSubroutines) {
  const group_case cases[] = {
      {"valid comparisons, loops and subroutines",
       {c("IFEQ", "Num", "5"), c("ENDIF"), c("IFEQ", "P1", "P2"), c("ENDIF"), c("COMP", "P1", "P2", "", "    30"),
        c("DO", "", "10", "Idx"), c("ENDDO"), c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
       {}},
      {"nested monitor groups, each with its own ON-ERRORs",
       {c("MONITOR"), c("MONITOR"), c("ADD", "", "1", "Num"), c("ON-ERROR", "", "1211"), c("ENDMON"),
        c("ON-ERROR", "", "1218"), c("ON-ERROR", "", "*ALL"), c("ENDMON"), c("IFEQ", "Num", "5"), c("ENDIF"), kLr},
       {}},
      {"a number compared with characters", {c("COMP", "Num", "Txt", "", "    30"), kLr}, {"RNF7052@7:12"}},
      {"procedure pointers compared for order", {c("IFGT", "P1", "P2"), c("ENDIF"), kLr}, {"RNF7516@7:1"}},
      {"procedure pointers with high and low indicators", {c("COMP", "P1", "P2", "", "303132"), kLr},
       {"RNF7517@7:71"}},
      {"*ALL'0' compared with a float", {c("IFEQ", "Flt", "*ALL'0'"), c("ENDIF"), kLr}, {"RNF7553@7:36"}},
      {"a limit literal with more digits than the index", {c("DO", "", "99999", "Idx"), c("ENDDO"), kLr},
       {"RNF7037@7:50"}},
      {"conditions that give no indicator value",
       {cols({{6, "C"}, {26, "IF"}, {36, "Num + 1"}}), c("ENDIF"), cols({{6, "C"}, {26, "DOW"}, {36, "Txt"}}),
        c("ENDDO"), cols({{6, "C"}, {26, "IF"}, {36, "Num > 1 AND Txt = 'A'"}}), c("ENDIF"), kLr},
       {"RNF7423@7:1", "RNF7423@9:1"}},
      {"conditions of a call's packed value and of figurative constants",
       {cols({{6, "D"}, {7, "Get"}, {24, "PR"}, {39, "5"}, {42, "0"}}), cols({{6, "C"}, {26, "IF"}, {36, "Get()"}}),
        c("ENDIF"), cols({{6, "C"}, {26, "IF"}, {36, "*BLANKS"}}), c("ENDIF"), cols({{6, "C"}, {26, "DOW"}, {36, "*ON"}}),
        c("ENDDO"), cols({{6, "C"}, {26, "DOU"}, {36, "*OFF"}}), c("ENDDO"), kLr},
       {"RNF7423@8:1", "RNF7423@10:1"}},
      {"a subroutine that calls itself",
       {c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("EXSR", "", "SUB1"), c("ENDSR")}, {"RNF7112@10:36"}},
      {"EXSR to a name that is no subroutine, inside and outside a subroutine",
       {c("EXSR", "", "NOSUCH"), kLr, c("BEGSR", "SUB1"), c("EXSR", "", "NOSUCH"), c("ENDSR")},
       {"RNF7018@7:36", "RNF7018@10:36"}},
      {"CAS to a name that is no subroutine", {c("CASEQ", "Num", "5", "NOSUCH"), c("ENDCS"), kLr}, {"RNF7027@7:50"}},
      {"CALLP of a program prototype, and of a field",
       {cols({{6, "D"}, {7, "Prog"}, {24, "PR"}, {44, "EXTPGM('PROG1')"}}), cols({{6, "D"}, {39, "5"}, {42, "0"}}),
        cols({{6, "C"}, {26, "CALLP"}, {36, "Prog(Num)"}}), cols({{6, "C"}, {26, "CALLP"}, {36, "Num"}}), kLr},
       {"RNF5410@10:1"}},
  };
  for (const group_case& k : cases) {
    // All cases share one expectation, so the trace is what tells a reader which of them failed.
    SCOPED_TRACE(k.name);
    lines source = kFields;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

}  // namespace

namespace {

// UCS-2 values of two CCSIDs: a literal has the member's UCS-2 CCSID.
TEST(GroupChecks, UcsValuesOfTwoCcsids) {
  const std::string kWide = cols({{6, "D"}, {7, "Wide"}, {24, "S"}, {39, "5"}, {40, "C"}, {44, "CCSID(1200)"}});
  const std::string kSame = cols({{6, "D"}, {7, "Same"}, {24, "S"}, {39, "5"}, {40, "C"}, {44, "CCSID(13488)"}});
  auto x = [](const std::string& op, const std::string& expression) {
    return cols({{6, "C"}, {26, op}, {36, expression}});
  };
  const group_case cases[] = {
      {"a literal of the member's CCSID", {kSame, x("IF", "Same = U'0041'"), c("ENDIF"), kLr}, {}},
      {"a literal against a field of another CCSID", {kWide, x("IF", "Wide = U'0041'"), c("ENDIF"), kLr},
       {"RNF5431@2:43"}},
      {"two fields of two CCSIDs", {kWide, kSame, x("IF", "Wide = Same"), c("ENDIF"), kLr}, {"RNF5431@3:43"}},
  };
  for (const group_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.calcs).brief(), k.expected);
  }
}

// Expressions that name a field before anything defines it (a field of a
// program-described input line, one a later calculation defines) are judged
// once the whole source is read; every statement is judged once.
TEST(GroupChecks, ExpressionsJudgedOnceTheirOperandsAreDefined) {
  // NAME takes positions 1 to 10 without decimals, so it is character; QTY takes 11 to 15 with 0
  // decimals, so it is numeric. Six lines again put a case's first line at 7.
  const lines kInput = {
      cols({{6, "F"}, {7, "TRANS"}, {17, "IP"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      cols({{6, "D"}, {7, "Txt"}, {24, "S"}, {39, "5"}}),
      cols({{6, "D"}, {7, "Get"}, {24, "PR"}, {39, "5"}, {42, "0"}}),
      cols({{6, "I"}, {7, "TRANS"}, {17, "AA"}, {21, "01"}}),
      cols({{6, "I"}, {41, "1"}, {45, "10"}, {49, "NAME"}}),
      cols({{6, "I"}, {40, "11"}, {45, "15"}, {48, "0"}, {49, "QTY"}}),
  };
  auto x = [](const std::string& op, const std::string& expression) {
    return cols({{6, "C"}, {26, op}, {36, expression}});
  };
  const group_case cases[] = {
      {"input fields used as their types allow",
       {x("EVAL", "NAME = 'ABC'"), x("IF", "QTY > 5 AND NAME <> *BLANKS"), c("ENDIF"),
        x("EVAL", "Txt = %SUBST(NAME:1:5)")},
       {}},
      {"a number assigned to an input-only character field", {x("EVAL", "NAME = 5")}, {"RNF7416@7:43"}},
      {"conditions and calls on input fields that give no value they need",
       {x("IF", "QTY + 1"), c("ENDIF"), x("DOW", "NAME"), c("ENDDO"), x("CALLP", "QTY")},
       {"RNF7423@7:1", "RNF7423@9:1", "RNF5410@11:1"}},
      {"a field a later calculation defines",
       {x("EVAL", "Later = 'A'"), rpgtest::calc("Z-ADD", "", "0", "Later", "5", "0")}, {"RNF7416@7:44"}},
      {"a loop limit and a returned value read from input fields",
       {x("FOR", "QTY = 1 TO NAME"), c("ENDFOR"), rpgtest::kCalcLine, cols({{6, "P"}, {7, "Get"}, {24, "B"}}),
        cols({{6, "D"}, {7, "Get"}, {24, "PI"}, {39, "5"}, {42, "0"}}), x("RETURN", "NAME"),
        cols({{6, "P"}, {7, "Get"}, {24, "E"}})},
       {"RNF7569@7:47", "RNF7537@12:36"}},
      {"free-form statements", {"      /FREE", "        NAME = 5;", "        QTY = 'A';", "      /END-FREE"},
       {"RNF7416@8:16", "RNF7416@9:15"}},
      {"a statement judged when read is reported once", {x("EVAL", "Txt = 5"), x("EVAL", "Txt = QTY")},
       {"RNF7416@7:42", "RNF7416@8:42"}},
  };
  for (const group_case& k : cases) {
    SCOPED_TRACE(k.name);
    // No closing calculation is appended: TRANS is a primary file, and reaching its end ends the
    // program through the RPG cycle.
    lines source = kInput;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

}  // namespace

}  // namespace opgroups_test
