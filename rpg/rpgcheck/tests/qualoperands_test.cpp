// Qualified names with an index as calculation operands, through the entry:
// "Ord(I).Num" in factor 1, factor 2 or the result of a fixed-form statement,
// and as a free-form operand, is one operand, the subfield, whose structure
// index is checked against the structure.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace qualoperands_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::short_calc::c;

// A keyed customer file described beside the source; an array of order
// structures with a numeric, a character and an array subfield and a
// nested array of line structures; a structure that is no array.
const std::map<std::string, std::vector<std::string>> kMembers = {
    {"custmast.pf",
     {"     A          R CUSTREC", "     A            CNUM           7P 0", "     A            CNAME         40A",
      "     A          K CNUM"}}};
// These are 17 lines, and the positions expected below count on it: adding or removing one shifts
// them all. Ord has 10 elements, the limit that the index 11 is tested against, while Cust has no
// DIM and so takes no index. Num has the same 7P 0 format as the file's key CNUM, which lets it
// serve as a search argument.
const lines kDefinitions = {
    cols({{6, "F"}, {7, "CUSTMAST"}, {17, "UF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
    "     D Line_t          DS                  QUALIFIED TEMPLATE",
    "     D  Q                             5P 0",
    "     D  C                             3A   DIM(4)",
    "     D Ord             DS                  QUALIFIED DIM(10)",
    "     D  Num                           7P 0",
    "     D  Name                         20A",
    "     D  Keys                          7P 0 DIM(3)",
    "     D  L                                  LIKEDS(Line_t) DIM(5)",
    "     D Cust            DS                  QUALIFIED",
    "     D  Num                           7P 0",
    "     D I               S              3P 0 INZ(1)",
    "     D J               S              3P 0 INZ(2)",
    "     D Tot             S              9P 0",
    "     D Txt             S             10A",
    "     D Code            S              3A",
    "     D Codes           S              3A   DIM(4)"};
// The first calculation is line 18.
lines program(std::initializer_list<std::string> calcs) {
  // The definitions are copied, so cases cannot affect each other. The closing calculation goes
  // after those of the case and leaves their line numbers alone.
  lines out = kDefinitions;
  out.insert(out.end(), calcs);
  out.push_back(rpgtest::kCalcLine);
  return out;
}
lines free_program(std::initializer_list<std::string> statements) {
  lines out = kDefinitions;
  out.push_back("      /FREE");
  out.insert(out.end(), statements);
  out.push_back("       *inlr = *on;");
  out.push_back("      /END-FREE");
  return out;
}

struct qualified_case {
  const char* name;
  lines source;
  briefs expected;
};

// Each source is verified together with the members, since the externally described CUSTMAST takes
// its record format and key from them.
void run_cases(const std::vector<qualified_case>& cases) {
  for (const qualified_case& k : cases) {
    SCOPED_TRACE(k.name);
    briefs got;
    // Only messages that start with this number are dropped, in every case alike, so the expected
    // lists need not mention it. All others must match in number and order.
    for (const std::string& m : verify_lines(k.source, kMembers).brief())
      if (m.rfind("RNF7086@", 0) != 0) got.push_back(m);  // the note on the file's blocking
    EXPECT_EQ(got, k.expected);
  }
}

TEST(QualifiedIndexedOperands, ValidFormsReadAsTheSubfield) {
  // The colon forms matter because the start position follows a name that itself holds parentheses
  // and a period: "Ord(I).Name:3" must split into the subfield and 3. Keys appears with its own
  // index where a single value is needed, since the whole array is refused as a search argument.
  run_cases({
      {"a subfield of an element as search argument, factor 2 and result",
       program({c("CHAIN", "Ord(I).Num", "CUSTMAST", "", "99"), c("Z-ADD", "", "Ord(I).Num", "Tot"),
                c("ADD", "", "Ord(3).Num", "Tot"), c("Z-ADD", "", "Tot", "Ord(J).Num"),
                c("ADD", "Ord(I).Num", "1", "Ord(I).Num"), c("MOVEL", "", "Ord(I).Name", "Txt")}),
       {}},
      {"nested elements and an array subfield with and without its own index",
       program({c("Z-ADD", "", "Ord(I).L(J).Q", "Tot"), c("MOVEA", "", "Codes", "Txt"),
                c("CHAIN", "Ord(I).Keys(2)", "CUSTMAST", "", "99")}),
       {}},
      {"string operations with a start position after the subfield",
       program({c("SUBST", "2", "Ord(I).Name:3", "Txt"), c("SCAN", "'A'", "Ord(I).Name:2", "I"),
                c("XLATE", "'a':'A'", "Ord(I).Name", "Ord(J).Name")}),
       {}},
      {"free-form operands", free_program({"       chain Ord(I).Num CUSTMAST;", "       setll Ord(I).Keys(2) CUSTREC;",
                                           "       delete Ord(2).Num CUSTMAST;",
                                           "       dsply Ord(I).L(J).C(2);"}),
       {}},
  });
}

// A message points at the part that is wrong: the index, the subfield name, the start of the
// operand when the operand as a whole does not fit, or column 1 when the operation does not allow
// it.
TEST(QualifiedIndexedOperands, FaultsOfTheIndexAndTheSubfield) {
  // Factor 2 starts in column 36. In "Ord(11).Num" the index follows four characters, giving
  // column 40; in "Cust(1).Num" it follows five, giving 41; in "Ord(I).Nope" the subfield name
  // follows seven, giving 43. "Ord(10).L(2).C" is 14 characters long and fills columns 36 to 49,
  // so the result in column 50 follows without a blank. The operands must be split by column
  // there, and the Z-ADD with an equally long factor 2 shows that this works.
  run_cases({
      {"an index beyond the structure's dimension", program({c("Z-ADD", "", "Ord(11).Num", "Tot")}),
       {"RNF0530@18:40"}},
      {"an index given to a structure that is no array", program({c("Z-ADD", "", "Cust(1).Num", "Tot")}),
       {"RNF5064@18:41"}},
      {"a character field as index", program({c("Z-ADD", "", "Ord(Txt).Num", "Tot")}), {"RNF7014@18:40"}},
      {"a name the structure does not have", program({c("Z-ADD", "", "Ord(I).Nope", "Tot")}), {"RNF7030@18:43"}},
      {"the subfield's own type is judged", program({c("Z-ADD", "", "Ord(I).Name", "Tot")}), {"RNF7044@18:36"}},
      {"a whole array subfield as search argument", program({c("CHAIN", "Ord(I).Keys", "CUSTMAST", "", "99")}),
       {"RNF5065@18:12"}},
      {"the next entry begins right after the factor (MOVEA takes no array inside an array of structures)",
       program({c("MOVEA", "", "Ord(10).L(2).C", "Codes"), c("Z-ADD", "", "Ord(10).L(1).Q", "Tot")}),
       {"RNF7552@18:1"}},
      {"MOVEA to and from an array subfield of an array of structures",
       program({c("MOVEA", "", "Ord(I).L(J).C", "Codes"), c("MOVEA", "", "Codes", "Ord(I).L(1).C")}),
       {"RNF7552@18:1", "RNF7552@19:1"}},
  });
}

}  // namespace

}  // namespace qualoperands_test
