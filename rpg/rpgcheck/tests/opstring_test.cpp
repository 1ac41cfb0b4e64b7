// The string operations checked once every name is defined, through the
// entry: text operands of one class, compare and substring lengths against
// the strings they apply to, and results that overlap their operands.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace opstring_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

std::string c(const std::string& op, const std::string& factor1, const std::string& factor2,
              const std::string& result) {
  return cols({{6, "C"}, {12, factor1}, {26, op}, {36, factor2}, {50, result}});
}

// Fields of each kind the cases combine.
const lines kFields = {
    "     DText             S             20",
    "     DBase3            S              3",
    "     DCmp5             S              5",
    "     DUcs              S              5C",
    "     DPos              S              3  0",
    "     DDs               DS",
    "     D Part1                   1     10",
    "     D Part2                   5     15",
};

struct string_case {
  const char* name;
  lines calcs;
  briefs expected;  // "ID@line:column" of each message, lines counted from the source's first
};

// Each case's calculations after the fields, then a last calculation.
template <std::size_t N>
void run_cases(const lines& fields, const string_case (&cases)[N]) {
  for (const string_case& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = fields;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    source.push_back(rpgtest::kCalcLine);
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

TEST(StringOperations, OperandsAgreeAndFitTheirStrings) {
  const string_case cases[] = {
      {"valid scans, substrings, joins and translations",
       {c("SCAN", "Cmp5:2", "Text", "Pos"), c("SUBST", "3", "Text:2", "Base3"), c("CAT", "Base3", "Cmp5:1", "Text"),
        c("XLATE", "'a':'b'", "Text", "Text"), c("CHECK", "' '", "Text", "Pos"), c("XLATE", "'a':'b'", "Part1", "Part1")},
       {}},
      {"a compare length beyond the compare string", {c("SCAN", "Cmp5:6", "Text", "Pos")}, {"RNF7140@9:12"}},
      {"a compare string longer than the base", {c("SCAN", "Cmp5", "Base3", "Pos")}, {"RNF7141@9:36"}},
      {"a substring longer than the base", {c("SUBST", "5", "Base3", "Text")}, {"RNF7143@9:12"}},
      {"a substring longer than the rest from its start", {c("SUBST", "2", "Base3:3", "Text")}, {"RNF7143@9:12"}},
      {"a translation into another type", {c("XLATE", "'a':'b'", "Text", "Ucs")}, {"RNF7269@9:50"}},
      {"a check string of another type", {c("CHECK", "'a'", "Ucs", "Pos")}, {"RNF7052@9:36"}},
      {"a join into another type", {c("CAT", "Text", "Base3", "Ucs")}, {"RNF7268@9:50", "RNF7269@9:50"}},
      {"a substring into a field that overlaps it", {c("SUBST", "3", "Part1:2", "Part2")}, {"RNF7017@9:50"}},
  };
  run_cases(kFields, cases);
}

// Text operands of one class but of two CCSIDs: every pair that must agree
// in class must agree in CCSID as well.
TEST(StringOperations, PairedOperandsAgreeInCcsid) {
  const lines fields = {
      cols({{6, "D"}, {7, "U1"}, {24, "S"}, {39, "5"}, {40, "C"}, {44, "CCSID(13488)"}}),
      cols({{6, "D"}, {7, "U2"}, {24, "S"}, {39, "5"}, {40, "C"}, {44, "CCSID(1200)"}}),
      cols({{6, "D"}, {7, "Pos"}, {24, "S"}, {39, "3"}, {42, "0"}}),
  };
  const string_case cases[] = {
      {"a translation within one CCSID", {c("XLATE", "U1:U1", "U1", "U1")}, {}},
      {"translation strings of another CCSID than the string", {c("XLATE", "U2:U2", "U1", "U1")},
       {"RNF5430@4:1"}},
      {"a to-string of another CCSID than the string", {c("XLATE", "U1:U2", "U1", "U1")}, {"RNF5430@4:1"}},
      {"a result of another CCSID than the string", {c("XLATE", "U1:U1", "U1", "U2")}, {"RNF5430@4:1"}},
      {"a check string of another CCSID", {c("CHECK", "U2", "U1", "Pos")}, {"RNF5430@4:1"}},
  };
  run_cases(fields, cases);
}

}  // namespace

}  // namespace opstring_test
