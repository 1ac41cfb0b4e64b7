// Comparisons, structured groups, subroutines and branches checked once
// every name is defined, through the entry: the types compared, procedure
// pointers, *ALL with float values, DO index lengths and recursive
// subroutines.
#include <gtest/gtest.h>

#include <string>

#include "runfixture.h"

namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

std::string c(const std::string& op, const std::string& factor1 = "", const std::string& factor2 = "",
              const std::string& result = "", const std::string& indicators = "") {
  return rpgtest::calc(op, factor1, factor2, result, "", "", indicators);
}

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
  briefs expected;  // lines counted from the first calculation (line 7)
};

TEST(GroupChecks, ComparisonsGroupsAndSubroutines) {
  const group_case cases[] = {
      {"valid comparisons, loops and subroutines",
       {c("IFEQ", "Num", "5"), c("ENDIF"), c("IFEQ", "P1", "P2"), c("ENDIF"), c("COMP", "P1", "P2", "", "    30"),
        c("DO", "", "10", "Idx"), c("ENDDO"), c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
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
    SCOPED_TRACE(k.name);
    lines source = kFields;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

}  // namespace
